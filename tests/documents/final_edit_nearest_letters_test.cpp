// Final Edit's Save asks before storing characters its text file cannot hold.
#include <gtest/gtest.h>

#include <QString>

#include "context/app_context.h"
#include "documents/frm_lease.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"

namespace tenvora {
namespace {

// Builds an AppContext from a temporary data folder, scripted dialogs, a fixed clock, a capturing
// printer and preferences stored in that folder. context_ is built from the members declared above
// it, so their order matters.
class FinalEditNearestLettersTest : public ::testing::Test {
 protected:
  FinalEditNearestLettersTest() { context_.SetMainWindow(&main_window_); }
  // Deletes the Final Edit window that the test opened.
  ~FinalEditNearestLettersTest() override { delete context_.FindWindow("FrmLease"); }

  QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }

  testing::TempDataDir dir_;
  ScriptedDialogs dialogs_;
  FixedClock clock_{QDate(2024, 3, 15)};
  CapturingPrinter printer_;
  Preferences preferences_{Path("prefs.ini")};
  AppContext context_{DataDir(dir_.Path()), dialogs_, clock_, printer_, preferences_};
  QWidget main_window_;
};

TEST_F(FinalEditNearestLettersTest, SaveAsksFirstAndStoresTheNearestLetters) {
  // Ł, ř and the U+2010 hyphen have no byte in the file's character set; á does.
  ShowInFinalEdit(context_, "Tenant: \xC5\x81ukasz Dvo\xC5\x99\xC3\xA1k\r\nRent \xE2\x80\x90 $600",
                  "Notice");
  FrmLease& window = FinalEditWindow(context_);

  // Cancel: no file dialog, no file, the text as typed.
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  window.SaveAs();
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  // Each character that cannot be stored is listed once, followed by each affected word as it
  // would be stored.
  EXPECT_EQ(dialogs_.Log()[0].text,
            QStringLiteral("Some characters cannot be stored in Tenvora's files: \u0141, \u0159, "
                           "\u2010. Save them as \"Lukasz\", \"Dvor\u00e1k\", \"-\"?"));
  EXPECT_EQ(dialogs_.Log()[0].buttons, MsgButtons::kSaveCancel);
  EXPECT_EQ(window.DocumentText(),
            "Tenant: \xC5\x81ukasz Dvo\xC5\x99\xC3\xA1k\r\nRent \xE2\x80\x90 $600");

  // Save: the nearest letters, in the window and in the file.
  dialogs_.ClearLog();
  dialogs_.PushFileName(Path("lease.Txt"));
  window.SaveAs();
  ASSERT_EQ(dialogs_.Log().size(), 2u);
  EXPECT_EQ(dialogs_.Log()[0].kind, "message");
  EXPECT_EQ(dialogs_.Log()[1].kind, "save");
  // The file holds the text quoted with a trailing CRLF and á as the single byte 0xE1, while the
  // window keeps UTF-8.
  EXPECT_EQ(dir_.Read("lease.Txt"), "\"Tenant: Lukasz Dvor\xE1k\r\nRent - $600\"\r\n");
  EXPECT_EQ(window.DocumentText(), "Tenant: Lukasz Dvor\xC3\xA1k\r\nRent - $600");

  // "File" saves the same way.
  dialogs_.ClearLog();
  window.SetDocumentText("\xC5\x81\xC3\xB3\x64\xC5\xBA");
  dialogs_.PushFileName(Path("plain"));
  window.SaveToFile();
  EXPECT_EQ(dialogs_.Log()[0].text,
            QStringLiteral("Some characters cannot be stored in Tenvora's files: \u0141, \u017a. "
                           "Save them as \"L\u00f3dz\"?"));
  // The literal is split after \xF3 because d is a hex digit and would otherwise join the escape.
  EXPECT_EQ(dir_.Read("plain"),
            "\"L\xF3"
            "dz\"\r\n");
}

}  // namespace
}  // namespace tenvora
