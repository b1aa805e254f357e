#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QTimer;
class QToolBar;

namespace tenvora {

class AppContext;

// The help documents installed with the program.
inline constexpr const char* kManualFile = "Tenvora.htm";
inline constexpr const char* kReadMeFile = "Readme.txt";
inline constexpr const char* kVendorFile = "Vendor.txt";
// The product's page (the web page window's address and Home) and its search page.
inline constexpr const char* kProductPageFile = "Product.htm";
inline constexpr const char* kSearchPageFile = "Search.htm";

// The folder holding the help documents for a program in `program_folder`: "help" beside it
// (the build tree), else "../share/tenvora/help" (an install prefix), whichever holds the
// manual; the first when neither does, so a missing document still gets a full path.
QString HelpFolderFor(const QString& program_folder);
// The full path of a help document of this program.
QString HelpDocumentPath(const QString& file_name);

// Hands a web address to the desktop's browser; true when the desktop took it. Replaceable,
// so tests never start a browser.
using ExternalOpener = std::function<bool(const QUrl&)>;
void SetExternalOpener(ExternalOpener opener);

// The embedded viewer: Qt's rich-text browser over local files only. Plain-text documents are
// shown as they are written; web addresses (http, https, mailto) are handed to the desktop's
// browser instead of being opened here, and any other kind of address is refused: the
// program makes no network use.
class HelpViewer : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* parent = nullptr);

  // Opens a local path or an address as typed.
  void OpenAddress(const QString& address);
  // The page's title, else the file name of its address.
  QString PageTitle() const;
  bool Busy() const { return busy_; }

  QVariant loadResource(int type, const QUrl& name) override;

 signals:
  // What the window should say about an address it did not open itself.
  void Notice(const QString& text);

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  bool busy_ = false;
};

// The document viewer: the manual, the read-me and the vendor text, one at a time.
class frmBrowser : public QWidget {
  Q_OBJECT
 public:
  // "View Manual" and its kin: the viewer (created on first use) shows `path`.
  static frmBrowser* ShowDocument(AppContext& context, const QString& path);

  explicit frmBrowser(AppContext& context, QWidget* parent = nullptr);

  // The document to show when the window is next shown.
  void SetStartingAddress(const QString& path);
  HelpViewer* Viewer() const { return viewer_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenStartingAddress();

  HelpViewer* viewer_ = nullptr;
  QLabel* notice_ = nullptr;
  QString starting_address_;
  bool starting_address_opened_ = true;
};

// "Tenvora on the Web": the product's page, with Back, Forward, Stop, Refresh, Home and
// Search, and an address list.
class frmBrowser1 : public QWidget {
  Q_OBJECT
 public:
  static frmBrowser1* Open(AppContext& context);

  // `help_folder` holds the product and search pages; empty means the installed one.
  explicit frmBrowser1(AppContext& context, const QString& help_folder = {},
                       QWidget* parent = nullptr);

  HelpViewer* Viewer() const { return viewer_; }
  QComboBox* AddressList() const { return address_combo_; }

 public slots:
  void GoBack();
  void GoForward();
  void StopLoading();
  void Reload();
  void GoHome();
  void GoSearch();
  // Opens what the address list holds.
  void OpenTypedAddress();
  // The busy check: "Working..." while the viewer loads, then the page's title.
  void CheckBusy();

 private:
  void BuildWindow();
  QString PagePath(const char* file_name) const;
  void StartBusyCheck();
  void ShowTitle();
  void PageChanged(const QUrl& address);

  AppContext& context_;
  QString help_folder_;
  QToolBar* toolbar_ = nullptr;
  QComboBox* address_combo_ = nullptr;
  HelpViewer* viewer_ = nullptr;
  QLabel* notice_ = nullptr;
  QTimer* busy_timer_ = nullptr;
};

}  // namespace tenvora
