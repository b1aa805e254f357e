#pragma once

#include <QMainWindow>
#include <array>

#include "shell/main_buttons.h"

class QAbstractButton;
class QAction;
class QLabel;
class QTimer;

namespace tenvora {

class AppContext;

// The menu commands of the main window.
enum class MainCommand {
  kOpen,
  kSetup,
  kBackUp,
  kShowTitle,
  kBlankLease,
  kApplication,
  kScheduleE,
  kExit,
  kViewManual,
  kReadMe,
  kVendorInfo,
  kWeb,
  kAbout,
  kToday,
  kRecurring,
  kImportBankStatement,
};

inline constexpr const char* kMailingLabelsQuestion =
    "Make sure you have Avery Style 5160 labels (1x2.5 inch, 30 per sheet) or compatible, loaded "
    "into your printer and click on OK.";
inline constexpr const char* kMailingLabelsTitle = "Tenvora Mailing Labels";

// The hub: 28 picture buttons, the File and Help menus and a status bar with the date and
// time. Buttons and menu items whose windows live elsewhere are reached through Button()
// and Action(); connect to their clicked/triggered signals. Exit, Setup, About, Show Title
// and the mailing-label question are handled here.
class MainFrm : public QMainWindow {
  Q_OBJECT
 public:
  // The window's load: reads Company.Dat into the context's CompanyInfo (what cannot be read
  // stays empty) and creates PropUnit.dat empty when it is missing. The window starts hidden.
  explicit MainFrm(AppContext& context, QWidget* parent = nullptr);

  QAbstractButton* Button(MainButton which) const;
  QAction* Action(MainCommand which) const;

  void SetShowTitleChecked(bool checked);

 public slots:
  // File > Setup: the setup window, over this one, which hides.
  void OpenSetup();
  // Help > About: the About box, modal.
  void ShowAbout();
  // The mailing-label button: asks about the label stock; only OK goes on.
  void AskMailingLabels();
  // Refreshes the status bar's date and time from the clock.
  void UpdateClock();

 signals:
  void MailingLabelsRequested();
  // The main window has closed: the program ends.
  void ProgramEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildButtons();
  void BuildMenus();
  void BuildStatusBar();
  QAction* AddAction(QMenu* menu, MainCommand command, const char* text, const char* name);

  AppContext& context_;
  std::array<QAbstractButton*, kMainButtonCount> buttons_{};
  std::array<QAction*, 16> actions_{};
  QLabel* date_panel_ = nullptr;
  QLabel* time_panel_ = nullptr;
  QTimer* clock_timer_ = nullptr;
  bool centred_ = false;
};

}  // namespace tenvora
