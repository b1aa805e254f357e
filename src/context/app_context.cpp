/*
 * Builds the context every window shares and keeps, by name, the windows that outlive one action.
 * The surface is created as the context's child. The preview window is made on first use and
 * registered as "fEZPrint", so later previews reuse it.
 */
#include "context/app_context.h"

#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {

AppContext::AppContext(DataDir data_dir, Dialogs& dialogs, Clock& clock, Printer& printer,
                       Preferences& preferences, QObject* parent)
    : QObject(parent),
      data_dir_(std::move(data_dir)),
      dialogs_(dialogs),
      clock_(clock),
      printer_(printer),
      preferences_(preferences),
      surface_(new Surface(printer, this)),
      summary_(data_dir_) {}

void AppContext::ShowPreview(bool modal, std::function<void(QWidget*)> export_csv) {
  auto* preview = Find<fEZPrint>("fEZPrint");
  if (!preview) {
    preview = new fEZPrint(*surface_, dialogs_, data_dir_);
    RegisterWindow("fEZPrint", preview);
  }
  preview->Present(modal, std::move(export_csv));
}

void AppContext::ShowMainWindow() const {
  if (main_window_) main_window_->show();
}

QWidget* AppContext::FindWindow(const std::string& name) const {
  auto it = windows_.find(name);
  // QPointer reads null once Qt has deleted the window, so a closed window's leftover entry still
  // yields nullptr.
  return it == windows_.end() ? nullptr : it->second.data();
}

void AppContext::RegisterWindow(const std::string& name, QWidget* window) {
  windows_[name] = window;
}

}  // namespace tenvora
