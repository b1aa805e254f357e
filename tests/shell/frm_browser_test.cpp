/*
 * Tests where help documents are looked up and how the two browser windows behave. frmBrowser1 is
 * the local web-page window that moves between pages in one folder, and frmBrowser shows one
 * handed document at a time. The BrowserTest fixture writes four small pages to a temporary folder
 * and replaces the desktop opener with one that only records URLs, so web links are counted but
 * never launched. Each test drives the window through named actions, the address combo box and the
 * viewer's setSource, then reads back the title, the address text, the viewer's source and the
 * notice label.
 */
#include "shell/frm_browser.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QToolBar>
#include <filesystem>

#include "shell/commands.h"
#include "shell/main_frm.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;

// Converts through the native narrow string, so expected folders compare in the same form the
// paths are handed to HelpFolderFor.
QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

TEST(HelpFolderTest, DocumentsAreFoundBesideTheProgramOrUnderItsPrefix) {
  // Builds two layouts in one temporary tree: a build folder with help beside the program, and an
  // installed prefix with the program in bin and the documents under share/tenvora/help.
  testing::TempDataDir tree;
  const fs::path build = tree / "build" / "app";
  const fs::path prefix = tree / "usr";
  fs::create_directories(build / "help");
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "tenvora" / "help");
  tree.Write("build/app/help/Tenvora.htm", "<html></html>");
  tree.Write("usr/share/tenvora/help/Tenvora.htm", "<html></html>");
  fs::create_directories(tree / "bare");
  // Each case pairs a program folder with the help folder expected for it; the bare folder holds
  // no help at all.
  const struct {
    fs::path program_folder;
    fs::path help;
  } cases[] = {
      {build, build / "help"},
      {prefix / "bin", prefix / "share" / "tenvora" / "help"},
      // Nothing installed: the path beside the program, so the viewer says what is missing.
      {tree / "bare", tree / "bare" / "help"},
  };
  for (const auto& c : cases) {
    // Streaming the program folder names the case that failed.
    EXPECT_EQ(HelpFolderFor(Path(c.program_folder)), Path(c.help)) << c.program_folder;
  }
}

#ifdef TENVORA_BUILD_PROGRAM_DIR
// Compiled only when the build defines the program folder, so it checks the real build tree rather
// than a temporary one: each of the five document names must resolve to an existing file.
TEST(HelpFolderTest, TheBuildTreeHoldsEveryDocument) {
  const QString folder = HelpFolderFor(QStringLiteral(TENVORA_BUILD_PROGRAM_DIR));
  for (const char* name :
       {kManualFile, kReadMeFile, kVendorFile, kProductPageFile, kSearchPageFile}) {
    EXPECT_TRUE(QFileInfo(folder + "/" + name).isFile()) << name;
  }
}
#endif

// A few local pages: a home page linking to a second page and to the web, a search page,
// and a text file that looks like markup.
class BrowserTest : public testing::AppFixture {
 protected:
  // Each test gets freshly written pages, and the opener only appends to opened_, so a test can
  // count how many addresses left the program.
  BrowserTest() : AppFixture(QDate(2001, 3, 15)) {
    fs::create_directories(pages_.Path());
    pages_.Write("Product.htm",
                 "<html><head><title>Product page</title></head><body>"
                 "<a href=\"Tenvora.htm#start\">manual</a> <a href=\"https://example.com/x\">web"
                 "</a></body></html>");
    pages_.Write("Search.htm", "<html><head><title>Search topics</title></head></html>");
    pages_.Write("Tenvora.htm",
                 "<html><head><title>Manual</title></head><body><h1 id=\"start\">Start</h1>"
                 "</body></html>");
    pages_.Write("Notes.txt", "<b>not bold</b>\nline two\n");
    SetExternalOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // The opener is reset before windows are deleted so no later test keeps a lambda capturing this
  // destroyed fixture.
  ~BrowserTest() override {
    SetExternalOpener(nullptr);
    DeleteOpenWindows();
  }

  // The file URL a page is expected to load as, for comparing with the viewer's source and the
  // address text.
  QUrl Page(const char* name) { return QUrl::fromLocalFile(Path(pages_ / name)); }
  // Looks an action up by object name; findChild gives null if the window has none by that name.
  static QAction* Act(QWidget* window, const char* name) {
    return window->findChild<QAction*>(QString::fromLatin1(name));
  }

  testing::TempDataDir pages_;
  std::vector<QUrl> opened_;
};

TEST_F(BrowserTest, TheWebPageWindowNavigatesItsLocalPages) {
  frmBrowser1 window(context_, Path(pages_.Path()));
  window.show();
  // Before anything loads, the address list already shows the home page, Product.htm;
  // OpenTypedAddress then opens whatever it shows.
  EXPECT_EQ(window.AddressList()->currentText(), Page("Product.htm").toString());
  window.OpenTypedAddress();
  EXPECT_EQ(window.windowTitle(), "Product page");
  // One page leaves no history, so Back starts disabled.
  EXPECT_FALSE(Act(&window, "backAction")->isEnabled());

  // A link on the page, then back and forward.
  QUrl manual = Page("Tenvora.htm");
  // The fragment is kept: the address text must show it, and Forward must return to the anchored
  // URL.
  manual.setFragment("start");
  window.Viewer()->setSource(manual);
  // The title comes from the page's title element, here Manual.
  EXPECT_EQ(window.windowTitle(), "Manual");
  EXPECT_EQ(window.AddressList()->currentText(), manual.toString());
  Act(&window, "backAction")->trigger();
  EXPECT_EQ(window.Viewer()->source(), Page("Product.htm"));
  EXPECT_EQ(window.windowTitle(), "Product page");
  EXPECT_TRUE(Act(&window, "forwardAction")->isEnabled());
  Act(&window, "forwardAction")->trigger();
  EXPECT_EQ(window.Viewer()->source(), manual);

  Act(&window, "searchAction")->trigger();
  EXPECT_EQ(window.windowTitle(), "Search topics");
  Act(&window, "homeAction")->trigger();
  EXPECT_EQ(window.windowTitle(), "Product page");
  // Refresh and Stop must leave the current page and its title in place.
  Act(&window, "refreshAction")->trigger();
  Act(&window, "stopAction")->trigger();
  EXPECT_EQ(window.windowTitle(), "Product page");

  // A typed path opens like a chosen one; a text file is shown as written.
  window.AddressList()->setCurrentText(Path(pages_ / "Notes.txt"));
  window.OpenTypedAddress();
  // The markup in the text file shows as literal characters; the expected text lacks the file's
  // final newline.
  EXPECT_EQ(window.Viewer()->toPlainText(), "<b>not bold</b>\nline two");
  EXPECT_EQ(window.windowTitle(), "Notes.txt");
  // Every page in this test was local, so the recording opener was never called.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(BrowserTest, WebAddressesGoToTheDesktopBrowserAndNothingElseLeavesTheComputer) {
  frmBrowser1 window(context_, Path(pages_.Path()));
  window.show();
  window.OpenTypedAddress();
  auto* notice = window.findChild<QLabel*>("noticeLabel");
  ASSERT_NE(notice, nullptr);

  // Following a web link hands it to the opener and leaves the viewer on Product.htm instead of
  // navigating there.
  window.Viewer()->setSource(QUrl("https://example.com/x"));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], QUrl("https://example.com/x"));
  EXPECT_EQ(notice->text(), "https://example.com/x was opened in your web browser.");
  EXPECT_FALSE(notice->isHidden());
  EXPECT_EQ(window.Viewer()->source(), Page("Product.htm"));

  // An ftp address is neither a local document nor a web address: it is refused, the opener count
  // stays at one and the page does not change.
  window.AddressList()->setCurrentText("ftp://example.com/file");
  window.OpenTypedAddress();
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(notice->text(),
            "Tenvora opens only its own documents and web addresses; ftp://example.com/file was "
            "not opened.");
  EXPECT_EQ(window.Viewer()->source(), Page("Product.htm"));

  // An opener that reports failure yields the no-browser notice instead of the opened one.
  SetExternalOpener([](const QUrl&) { return false; });
  window.Viewer()->setSource(QUrl("http://example.com/"));
  EXPECT_EQ(notice->text(), "Your desktop has no web browser to open http://example.com/.");

  // Moving on to a page of its own clears the notice.
  Act(&window, "searchAction")->trigger();
  EXPECT_TRUE(notice->isHidden());
}

TEST_F(BrowserTest, TheDocumentViewerShowsWhatItIsHandedOnceAndKeepsTheReadersPlace) {
  // ShowDocument titles the window Tenvora whatever the document's own title says, here Manual.
  frmBrowser* viewer = frmBrowser::ShowDocument(context_, Path(pages_ / "Tenvora.htm"));
  EXPECT_EQ(viewer->windowTitle(), "Tenvora");
  EXPECT_EQ(viewer->Viewer()->source(), Page("Tenvora.htm"));

  // Coming back to the window does not open the document again.
  viewer->Viewer()->setSource(Page("Product.htm"));
  // Hiding and showing must not reload the handed document over the page the reader moved to.
  viewer->hide();
  viewer->show();
  EXPECT_EQ(viewer->Viewer()->source(), Page("Product.htm"));

  // Another document goes into the same window.
  EXPECT_EQ(frmBrowser::ShowDocument(context_, Path(pages_ / "Notes.txt")), viewer);
  EXPECT_EQ(viewer->Viewer()->source(), Page("Notes.txt"));

  // A missing document: no message box, the viewer says so.
  frmBrowser::ShowDocument(context_, Path(pages_ / "Gone.htm"));
  // Gone.htm does not exist; the failure is reported inside the viewer and dialogs_ records no
  // message.
  EXPECT_TRUE(viewer->Viewer()->toPlainText().contains("could not be opened"));
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(BrowserTest, TheHelpMenuOpensTheDocumentsAndTheWebPage) {
  MainFrm main_window(context_);
  // Only the backup and help commands are connected, which is enough for these menu actions.
  ConnectBackupAndHelpCommands(main_window, context_);
  const struct {
    MainCommand command;
    const char* file;
  } cases[] = {
      {MainCommand::kViewManual, "Tenvora.htm"},
      {MainCommand::kReadMe, "Readme.txt"},
      {MainCommand::kVendorInfo, "Vendor.txt"},
  };
  for (const auto& c : cases) {
    main_window.Action(c.command)->trigger();
    // Each command reuses the viewer found by object name; its source must be the help folder's
    // file, checked both by file name and by the full path from HelpDocumentPath.
    auto* viewer = context_.Find<frmBrowser>("frmBrowser");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Viewer()->source().fileName(), c.file);
    EXPECT_EQ(viewer->Viewer()->source().toLocalFile(), HelpDocumentPath(c.file));
  }
  // The web command opens the web-page window instead, starting at Product.htm.
  main_window.Action(MainCommand::kWeb)->trigger();
  auto* web = context_.Find<frmBrowser1>("frmBrowser1");
  ASSERT_NE(web, nullptr);
  EXPECT_TRUE(web->isVisible());
  EXPECT_EQ(web->Viewer()->source().fileName(), "Product.htm");
}

}  // namespace
}  // namespace tenvora
