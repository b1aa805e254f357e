/*
 * Tests the former tenant window and SaveFormerTenant against OldRent.dat in a temporary folder.
 * Each record is a line of 15 quoted, comma-separated fields ending in CRLF. The list shows renter
 * names in file order, and each row stands for its own record, so two tenants with one name stay
 * apart. Save rewrites the selected record, keeping its unit id, and delete removes it. Both are
 * refused when the file on disk no longer matches the list. Further tests cover the printed data
 * sheet, the quote key filter and going back to the main window, after which opening again rereads
 * the file.
 */
#include "records/former_tenant.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "context/app_context.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/preferences.h"
#include "records/tenant_sheet.h"
#include "support/app_fixture.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Two former tenants as a move-out leaves them, then one already completed.
constexpr char kAnn[] =
    "\"A1\",\"1 Elm St\",\"Springfield, IL 62701\",\"Ann Lee\",\"555-0101\",\"555-0199\","
    "\"01/01/2001\",\"12/31/2001\",\"1\",\"500\",\"100\",\"Tom Lee\",\"Cat\",\"75\",\"600\"\r\n";
// Bob leaves the work phone, pet deposit, other occupants and date mailed empty, and his last
// field, the rent, is "650.00".
constexpr char kBob[] =
    "\"B2\",\"2 Oak Ave\",\"Springfield, IL 62702\",\"Bob Ray\",\"555-0202\",\"\","
    "\"03/01/2000\",\"02/28/2001\",\"5\",\"650\",\"\",\"\",\"\",\"50\",\"650.00\"\r\n";
// Cy's move-out slots are already filled: moved out 06/15/2000, occupants slot 07/01/2000, deposit
// returned 350, rent 450.
constexpr char kCy[] =
    "\"C3\",\"40 Lake Dr\",\"Chicago, IL 60601\",\"Cy Fox\",\"\",\"\",\"06/01/1999\","
    "\"05/31/2000\",\"06/15/2000\",\"400\",\"\",\"\",\"07/01/2000\",\"350\",\"450\"\r\n";

class FormerTenantTest : public testing::AppFixture {
 protected:
  // Fixed date and company details; the company name heads the printed data sheet.
  FormerTenantTest() : AppFixture(QDate(2001, 3, 7)) {
    context_.Company() = {"Acme Rentals", "10 Market St", "Springfield, IL 62701", "555-0100"};
  }
  ~FormerTenantTest() override { DeleteOpenWindows(); }

  // Keeping the window in a QPointer lets a test see it become null once the window is deleted.
  FormerTenant* OpenWindow() {
    window_ = FormerTenant::Open(context_);
    return window_;
  }
  // Finds a child by object name, QLineEdit by default; if none is found it records a non-fatal
  // failure naming it and returns nullptr.
  template <typename W = QLineEdit>
  W* Get(const char* name) const {
    W* widget = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QListWidget* Names() const { return Get<QListWidget>("nameList"); }
  // Item texts in row order, which matches record order in the file.
  QStringList ListedNames() const {
    QStringList names;
    for (int i = 0; i < Names()->count(); ++i) names << Names()->item(i)->text();
    return names;
  }
  void Click(const char* name) { Get<QPushButton>(name)->click(); }

  QPointer<FormerTenant> window_;
};

// Opening registers the window in the context under "FormerTenant", hides the main window and
// selects row 0.
TEST_F(FormerTenantTest, ListsNamesInFileOrderAndShowsTheFirstWithItsOtherOccupants) {
  tmp_.Write("OldRent.dat", std::string(kBob) + kAnn + kCy);
  main_.show();
  OpenWindow();

  EXPECT_EQ(context_.Find<FormerTenant>("FormerTenant"), window_.data());
  EXPECT_FALSE(main_.isVisible());
  EXPECT_EQ(window_->windowTitle(), "Tenvora");
  EXPECT_EQ(Get<QLabel>("titleLabel")->text(), "Former Tenants");
  EXPECT_EQ(ListedNames(), (QStringList{"Bob Ray", "Ann Lee", "Cy Fox"}));
  EXPECT_EQ(window_->SelectedName(), "Bob Ray");

  // Fields() returns the record without its unit id. The move-out date and date mailed boxes show
  // the ninth and thirteenth fields, which in kAnn hold "1" and "Cat".
  Names()->setCurrentRow(1);
  TenantRecord expected{"",           "1 Elm St",   "Springfield, IL 62701",
                        "Ann Lee",    "555-0101",   "555-0199",
                        "01/01/2001", "12/31/2001", "1",
                        "500",        "100",        "Tom Lee",
                        "Cat",        "75",         "600"};
  EXPECT_EQ(window_->Fields(), expected);
  EXPECT_EQ(Get("moveOutDateEdit")->text(), "1");
  EXPECT_EQ(Get("dateMailedEdit")->text(), "Cat");
  EXPECT_EQ(Get("depositReturnedEdit")->text(), "75");
  EXPECT_EQ(Get("monthlyRentEdit")->text(), "600");
  EXPECT_EQ(Get("otherOccupantsEdit")->text(), "Tom Lee");
}

// With no OldRent.dat the list is empty and every field is blank.
TEST_F(FormerTenantTest, AnEmptyFileGivesAnEmptyListAndEmptyFields) {
  OpenWindow();
  EXPECT_EQ(Names()->count(), 0);
  EXPECT_EQ(window_->Fields(), TenantRecord{});
}

// Save writes the edits into Ann's record in place, keeps A1 from the file, leaves Bob and Cy byte
// for byte, leaves no Rent.Tmp behind and keeps the list as it was.
TEST_F(FormerTenantTest, SaveCompletesTheMoveOutDetailsKeepingTheUnitId) {
  tmp_.Write("OldRent.dat", std::string(kBob) + kAnn + kCy);
  OpenWindow();
  Names()->setCurrentRow(1);
  Get("forwardingAddressEdit")->setText("77 New Rd");
  Get("cityStateZipEdit")->setText("Peoria, IL 61602");
  Get("moveOutDateEdit")->setText("03/01/2001");
  Get("dateMailedEdit")->setText("03/10/2001");
  Get("depositReturnedEdit")->setText("425");
  Get("otherOccupantsEdit")->setText("Tom Lee, Sue Lee");
  Click("saveButton");

  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Data has been recorded."});
  EXPECT_EQ(tmp_.Read("OldRent.dat"),
            std::string(kBob) +
                "\"A1\",\"77 New Rd\",\"Peoria, IL 61602\",\"Ann Lee\",\"555-0101\",\"555-0199\","
                "\"01/01/2001\",\"12/31/2001\",\"03/01/2001\",\"500\",\"100\",\"Tom Lee, Sue Lee\","
                "\"03/10/2001\",\"425\",\"600\"\r\n" +
                kCy);
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
  EXPECT_EQ(ListedNames(), (QStringList{"Bob Ray", "Ann Lee", "Cy Fox"}));
}

// Every record whose renter name equals the passed name is overwritten with the shown fields, each
// keeping its own unit id; the shown unit id "ignored" is never written.
TEST(SaveFormerTenantTest, OverwritesEveryRecordOfTheNameOrAppends) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  // The two characters after the opening quote are the unit id, so this turns A1 into Z9.
  std::string second_ann = std::string(kAnn).replace(1, 2, "Z9");
  tmp.Write("OldRent.dat", std::string(kAnn) + kBob + second_ann);
  TenantRecord shown{"ignored", "a", "b", "Ann Lee", "c", "d", "e", "f",
                     "g",       "h", "i", "j",       "k", "l", "m"};

  ASSERT_TRUE(SaveFormerTenant(dir, "Ann Lee", shown));
  const std::string ann_a1 =
      "\"A1\",\"a\",\"b\",\"Ann Lee\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\","
      "\"l\",\"m\"\r\n";
  const std::string ann_z9 =
      "\"Z9\",\"a\",\"b\",\"Ann Lee\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\","
      "\"l\",\"m\"\r\n";
  EXPECT_EQ(tmp.Read("OldRent.dat"), ann_a1 + kBob + ann_z9);

  // A renamed tenant is saved under the name selected in the list.
  shown.RenterName = "Ann Lee-Smith";
  // Matching uses the passed name, not shown.RenterName, so both old Ann records take the new
  // name.
  ASSERT_TRUE(SaveFormerTenant(dir, "Ann Lee", shown));
  const std::string renamed_a1 =
      "\"A1\",\"a\",\"b\",\"Ann Lee-Smith\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\","
      "\"k\",\"l\",\"m\"\r\n";
  EXPECT_EQ(tmp.Read("OldRent.dat"),
            renamed_a1 + kBob + std::string(renamed_a1).replace(1, 2, "Z9"));

  // No record of the selected name: the shown record is added at the end as it is.
  TenantRecord added{"", "x", "", "Dee Orr", "", "", "", "", "", "", "", "", "", "", ""};
  // With no match, the record is appended with its own empty unit id.
  ASSERT_TRUE(SaveFormerTenant(dir, "Dee Orr", added));
  EXPECT_EQ(tmp.Read("OldRent.dat"),
            renamed_a1 + kBob + std::string(renamed_a1).replace(1, 2, "Z9") +
                "\"\",\"x\",\"\",\"Dee Orr\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                "\"\"\r\n");
}

// Two people of one name: each row of the list is its own record.
TEST_F(FormerTenantTest, FormerTenantsOfOneNameAreShownSavedAndDeletedApart) {
  const std::string second_ann =
      "\"Z9\",\"9 Bay Rd\",\"Joliet, IL 60431\",\"Ann Lee\",\"555-0909\",\"\","
      "\"02/01/1998\",\"01/31/1999\",\"3\",\"300\",\"\",\"\",\"\",\"20\",\"400\"\r\n";
  tmp_.Write("OldRent.dat", std::string(kAnn) + kBob + second_ann);
  OpenWindow();
  EXPECT_EQ(ListedNames(), (QStringList{"Ann Lee", "Bob Ray", "Ann Lee"}));

  // Show: the third row is the second Ann, not the first.
  Names()->setCurrentRow(2);
  EXPECT_EQ(Get("forwardingAddressEdit")->text(), "9 Bay Rd");
  EXPECT_EQ(Get("monthlyRentEdit")->text(), "400");

  // Save changes that record only.
  Get("depositReturnedEdit")->setText("280");
  Click("saveButton");
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Data has been recorded."});
  // Only the deposit-returned field changes from 20 to 280, and the selection stays on row 2.
  const std::string second_saved =
      std::string(second_ann).replace(second_ann.find("\"20\""), 4, "\"280\"");
  EXPECT_EQ(tmp_.Read("OldRent.dat"), std::string(kAnn) + kBob + second_saved);
  EXPECT_EQ(window_->SelectedName(), "Ann Lee");
  EXPECT_EQ(Names()->currentRow(), 2);

  // Delete removes that record only, and its row.
  dialogs_.ClearLog();
  // Delete drops that record's line and its row only, leaving the first Ann intact.
  Click("deleteButton");
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Renter has been deleted from records."});
  EXPECT_EQ(tmp_.Read("OldRent.dat"), std::string(kAnn) + kBob);
  EXPECT_EQ(ListedNames(), (QStringList{"Ann Lee", "Bob Ray"}));

  // A renamed former tenant shows the new name in the list at once.
  Names()->setCurrentRow(0);
  Get("renterNameEdit")->setText("Ann Lee-Smith");
  Click("saveButton");
  EXPECT_EQ(ListedNames(), (QStringList{"Ann Lee-Smith", "Bob Ray"}));
  EXPECT_EQ(Get("forwardingAddressEdit")->text(), "1 Elm St");
}

TEST_F(FormerTenantTest, ARecordChangedUnderTheListIsNeitherSavedNorDeleted) {
  tmp_.Write("OldRent.dat", std::string(kAnn) + kBob);
  OpenWindow();
  Names()->setCurrentRow(1);  // Bob Ray
  // Each case rewrites the file behind the window so that the selected row points at a different
  // tenant. Both buttons then show kFormerTenantsChanged and leave the file as written.
  const std::pair<const char*, std::string> cases[] = {
      {"saveButton", std::string(kBob) + kCy},    // row 2 is Cy Fox now
      {"deleteButton", std::string(kAnn) + kCy},  // row 1 (Bob Ray, after the reload) is Ann
  };
  for (const auto& [button, on_disk] : cases) {
    tmp_.Write("OldRent.dat", on_disk);  // changed behind the window
    Get("depositReturnedEdit")->setText("1");
    dialogs_.ClearLog();
    Click(button);
    EXPECT_EQ(dialogs_.MessageTexts(), QStringList{QString::fromUtf8(kFormerTenantsChanged)})
        << button;
    EXPECT_EQ(tmp_.Read("OldRent.dat"), on_disk) << button;
    // Reselect row 0 before the next case; the final list shows the window reloaded from disk
    // after the refusal.
    Names()->setCurrentRow(0);
  }
  EXPECT_EQ(ListedNames(), (QStringList{"Ann Lee", "Cy Fox"}));
}

// With nothing listed, save appends the shown fields as a new record with an empty unit id and
// lists the name.
TEST_F(FormerTenantTest, SaveWithNothingListedAddsTheRecord) {
  OpenWindow();
  Get("renterNameEdit")->setText("Dee Orr");
  Get("forwardingAddressEdit")->setText("5 Ash Ct");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("OldRent.dat"),
            "\"\",\"5 Ash Ct\",\"\",\"Dee Orr\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
            "\"\",\"\"\r\n");
  EXPECT_EQ(ListedNames(), QStringList{"Dee Orr"});
}

TEST_F(FormerTenantTest, DataSheetPrintsTheFieldsWithTheirFormerTenantMeanings) {
  tmp_.Write("OldRent.dat", kCy);
  OpenWindow();
  Get("otherOccupantsEdit")->setText("Di Fox");
  // The sheet uses what the edits show now, so the unsaved "Di Fox" is printed.
  Get<QAction>("dataSheetAction")->trigger();

  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Page& page = printer_.Last().pages.at(0);
  ASSERT_GE(page.texts.size(), 5u);
  EXPECT_EQ(page.texts[0].text, "Acme Rentals");
  EXPECT_EQ(page.texts[4].text, "TENANT DATA SHEET ");
  EXPECT_TRUE(page.texts[4].bold);

  // Body lines one line height apart per line (blank lines included), left and plain.
  std::vector<std::string> lines;
  // Body runs start at text 5. Line height is the gap between header runs 1 and 2, and each run's
  // row is (y − top) / height, so empty strings mark blank lines.
  const int top = page.texts[5].y;
  const int height = page.texts[2].y - page.texts[1].y;
  for (std::size_t i = 5; i < page.texts.size(); ++i) {
    const TextRun& run = page.texts[i];
    EXPECT_FALSE(run.bold);
    // Every body run is plain and starts at x 1440.
    EXPECT_EQ(run.x, 1440);
    std::size_t row = static_cast<std::size_t>((run.y - top) / height);
    if (lines.size() <= row) lines.resize(row + 1);
    lines[row] = run.text;
  }
  // Former tenant meanings: rent is the last field, the deposit returned is the fourteenth, date
  // mailed the thirteenth and other occupants the twelfth.
  const std::vector<std::string> expected = {
      "Renter Name : Cy Fox",
      "",
      "Forwarding Address : 40 Lake Dr",
      "",
      "City, State, Zip : Chicago, IL 60601",
      "",
      "",
      "Home Phone : ",
      "",
      "Work Phone : ",
      "",
      "",
      "Lease Period Started : 06/01/1999",
      "",
      "Lease Period Ended   : 05/31/2000",
      "",
      "",
      "Moved Out : 06/15/2000",
      "",
      "Rent Amount $   : 450",
      "",
      "",
      "Security Deposit : 400",
      "",
      "Pet Deposit  : ",
      "",
      "",
      "Amount of Deposit Returned : 350",
      "",
      "Date Mailed : 07/01/2000",
      "",
      "",
      "Other Occupants : Di Fox",
  };
  EXPECT_EQ(lines, expected);
  // Three line heights from title to body means two blank lines between them.
  EXPECT_EQ(page.texts[5].y - page.texts[4].y, 3 * height);  // two blank lines after the title
}

TEST(FormerTenantSheetBodyTest, LinesWithTheirBlankLinesJoinedByCrLf) {
  // The unit id U1 never appears in the body. Each value is followed by one or two blank lines,
  // all joined by CRLF.
  TenantRecord f{"U1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"};
  EXPECT_EQ(FormerTenantSheetBody(f),
            "Renter Name : c\r\n\r\n"
            "Forwarding Address : a\r\n\r\n"
            "City, State, Zip : b\r\n\r\n\r\n"
            "Home Phone : d\r\n\r\n"
            "Work Phone : e\r\n\r\n\r\n"
            "Lease Period Started : f\r\n\r\n"
            "Lease Period Ended   : g\r\n\r\n\r\n"
            "Moved Out : h\r\n\r\n"
            "Rent Amount $   : n\r\n\r\n\r\n"
            "Security Deposit : i\r\n\r\n"
            "Pet Deposit  : j\r\n\r\n\r\n"
            "Amount of Deposit Returned : m\r\n\r\n"
            "Date Mailed : l\r\n\r\n\r\n"
            "Other Occupants : k\r\n\r\n");
}

TEST_F(FormerTenantTest, QuoteBecomesAnApostropheAfterTheMessageAndEnterReachesTheField) {
  OpenWindow();
  QLineEdit* address = Get("forwardingAddressEdit");
  // A typed double quote shows kQuoteMessage and lands in the field as an apostrophe.
  QKeyEvent quote(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ShiftModifier, QStringLiteral("\""));
  QApplication::sendEvent(address, &quote);
  EXPECT_EQ(address->text(), "'");
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{QString::fromUtf8(kQuoteMessage)});

  int returns = 0;
  QObject::connect(address, &QLineEdit::returnPressed, [&] { ++returns; });
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // Enter still reaches the line edit and fires returnPressed exactly once.
  QApplication::sendEvent(address, &enter);
  EXPECT_EQ(returns, 1);
}

TEST_F(FormerTenantTest, MainMenuShowsTheMainWindowAndOpeningAgainReadsTheFile) {
  tmp_.Write("OldRent.dat", kAnn);
  OpenWindow();
  Click("mainMenuButton");
  // Running deferred deletes completes the window's deletion, so the QPointer is null; opening
  // again builds a new window that rereads the file.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main_.isVisible());
  EXPECT_TRUE(window_.isNull());

  tmp_.Write("OldRent.dat", std::string(kAnn) + kBob);
  OpenWindow();
  EXPECT_EQ(ListedNames(), (QStringList{"Ann Lee", "Bob Ray"}));
}

}  // namespace
}  // namespace tenvora
