/*
 * Tests for the tenant window FrmInfo together with the free functions it uses: OccupancyCaption,
 * TenantSheetBody, and the tenant document hooks and buffers. The fixture sets the company
 * details, writes RentUnit.Dat and RentInfo.Dat from the constants below, and opens the window
 * through FrmInfo::Open, which registers it in context_ so that other windows and a second Open
 * find it. Tests act on child widgets and actions by object name, then compare file bytes, the
 * scripted dialogs' log, captured printer pages and which windows are visible. Tests that install
 * an I/O fault hook clear it right after the click, so it reaches only that action.
 */
#include "records/frm_info.h"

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
#include <cerrno>
#include <filesystem>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/preferences.h"
#include "records/former_tenant.h"
#include "records/frm_units.h"
#include "records/tenant_sheet.h"
#include "support/app_fixture.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Three units; A1 and B2 have tenant records, C3 has none.
constexpr char kUnits[] =
    "\"A1\",\"1 Elm St\",\"Springfield, IL 62701\",\"2\",\"1\",\"No\",\"90000\",\"\",\"\",\"\","
    "\"\",\"\",\"\"\r\n"
    "\"B2\",\"2 Oak Ave\",\"Springfield, IL 62702\",\"3\",\"2\",\"Yes\",\"120000\",\"\",\"\","
    "\"\",\"\",\"\",\"\"\r\n"
    "\"C3\",\"3 Pine Rd\",\"Shelbyville, IL 62565\",\"1\",\"0\",\"No\",\"60000\",\"\",\"\",\"\","
    "\"\",\"\",\"\"\r\n";
// Ann's record for A1 has fifteen quoted fields in record order: unit, street, city/state/zip,
// renter, home phone, work phone, lease start, lease end, rent due day, security deposit, pet
// deposit, other occupants, pet types, cleaning fee and rent amount, as the expected TenantRecord
// and the data sheet below show.
constexpr char kAnnLine[] =
    "\"A1\",\"1 Elm St\",\"Springfield, IL 62701\",\"Ann Lee\",\"555-0101\",\"555-0199\","
    "\"01/01/2001\",\"12/31/2001\",\"1\",\"500\",\"100\",\"Tom Lee\",\"Cat\",\"75\",\"600\"\r\n";
// Bob's record for B2 leaves work phone, pet deposit, occupants and pet types empty, and stores
// its rent with cents.
constexpr char kBobLine[] =
    "\"B2\",\"2 Oak Ave\",\"Springfield, IL 62702\",\"Bob Ray\",\"555-0202\",\"\","
    "\"03/01/2000\",\"02/28/2001\",\"5\",\"650\",\"\",\"\",\"\",\"50\",\"650.00\"\r\n";

class FrmInfoTest : public testing::AppFixture {
 protected:
  FrmInfoTest() : AppFixture(QDate(2001, 3, 7)) {
    context_.Company() = {"Acme Rentals", "10 Market St", "Springfield, IL 62701", "555-0100"};
  }

  ~FrmInfoTest() override { DeleteOpenWindows(); }

  void WriteStandardFiles() {
    tmp_.Write("RentUnit.Dat", kUnits);
    tmp_.Write("RentInfo.Dat", std::string(kAnnLine) + kBobLine);
  }

  // FrmInfo::Open hands back the window already registered when there is one, so reopening does
  // not rebuild it.
  FrmInfo* OpenWindow() {
    window_ = FrmInfo::Open(context_);
    return window_;
  }
  // Looks up a child by object name, as a QLineEdit unless another widget type is given; a missing
  // child fails the expectation with its name but still returns null.
  template <typename W = QLineEdit>
  W* Get(const char* name) const {
    W* widget = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Text(const char* name) const { return Get(name)->text(); }
  void Click(const char* name) { Get<QPushButton>(name)->click(); }
  void Trigger(const char* name) { Get<QAction>(name)->trigger(); }
  QListWidget* Units() const { return Get<QListWidget>("unitList"); }
  // Windows deleted later only go away once DeferredDelete events are delivered, so tests call
  // this before checking that window_ has become null.
  static void DeletePosted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QPointer<FrmInfo> window_;
};

// --- Opening and selecting ---

TEST_F(FrmInfoTest, OpensOverTheMainWindowWithUnitsInFileOrderAndTheFirstShown) {
  WriteStandardFiles();
  main_.setGeometry(40, 50, 800, 600);
  main_.show();
  OpenWindow();

  EXPECT_EQ(context_.Find<FrmInfo>("FrmInfo"), window_.data());
  // The tenant window takes the main window's place: main is hidden and its position and size are
  // copied.
  EXPECT_FALSE(main_.isVisible());
  EXPECT_EQ(window_->windowTitle(), "Tenvora");
  EXPECT_EQ(window_->pos(), main_.pos());
  EXPECT_EQ(window_->size(), main_.size());
  ASSERT_EQ(Units()->count(), 3);
  EXPECT_EQ(Units()->item(0)->text(), "A1");
  EXPECT_EQ(Units()->item(1)->text(), "B2");
  EXPECT_EQ(Units()->item(2)->text(), "C3");
  EXPECT_EQ(window_->SelectedUnit(), "A1");
  // Before any move-out the caption reads Tenants; the move-out tests show it switching to the
  // occupancy rate.
  EXPECT_EQ(Get<QLabel>("titleLabel")->text(), "Tenants");

  TenantRecord expected{"A1",         "1 Elm St",   "Springfield, IL 62701",
                        "Ann Lee",    "555-0101",   "555-0199",
                        "01/01/2001", "12/31/2001", "1",
                        "500",        "100",        "Tom Lee",
                        "Cat",        "75",         "600"};
  EXPECT_EQ(window_->Fields(), expected);
}

TEST_F(FrmInfoTest, AVacantUnitShowsVacantAndTheUnitsAddress) {
  WriteStandardFiles();
  OpenWindow();
  // C3 has no tenant record, so the fields come from its unit record, with the renter shown as
  // Vacant and everything else empty.
  Units()->setCurrentRow(2);

  TenantRecord expected;
  expected.UnitId = "C3";
  expected.StreetAddress = "3 Pine Rd";
  expected.CityStateZip = "Shelbyville, IL 62565";
  expected.RenterName = "Vacant";
  EXPECT_EQ(window_->Fields(), expected);
}

TEST_F(FrmInfoTest, OpenedAgainItShowsWhatItShowedWithoutReadingTheFiles) {
  WriteStandardFiles();
  OpenWindow();
  Get("rentAmountEdit")->setText("625");
  window_->hide();
  // Emptying the unit file after opening shows that the second Open rereads nothing: the three
  // units and the unsaved 625 remain.
  tmp_.Write("RentUnit.Dat", "");

  EXPECT_EQ(FrmInfo::Open(context_), window_.data());
  EXPECT_EQ(Units()->count(), 3);
  EXPECT_EQ(Text("rentAmountEdit"), "625");
}

TEST_F(FrmInfoTest, AnEmptyUnitListSelectsNothingAndLeavesTheFieldsEmpty) {
  // No files are written here, so the unit list starts empty and no row is selected.
  OpenWindow();
  EXPECT_EQ(Units()->count(), 0);
  EXPECT_EQ(window_->Fields(), TenantRecord{});
}

// --- Save ---

TEST_F(FrmInfoTest, SavingAVacantUnitAddsItsRecordAtTheEnd) {
  WriteStandardFiles();
  OpenWindow();
  Units()->setCurrentRow(2);
  Get("renterNameEdit")->setText("Cy Fox");
  Get("rentAmountEdit")->setText("450");
  Click("saveButton");

  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Data has been recorded."});
  // The new record lands after Ann's and Bob's, with the unit's address, the typed name in the
  // fourth field and the rent in the fifteenth.
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"),
            std::string(kAnnLine) + kBobLine +
                "\"C3\",\"3 Pine Rd\",\"Shelbyville, IL 62565\",\"Cy Fox\",\"\",\"\",\"\",\"\","
                "\"\",\"\",\"\",\"\",\"\",\"\",\"450\"\r\n");
  // The empty income category the classic save added is left out.
  EXPECT_EQ(tmp_.Read("IncList.Dat"), "");
}

TEST_F(FrmInfoTest, SavingReplacesTheUnitsRecordInPlaceWithTheAddressAsShown) {
  WriteStandardFiles();
  OpenWindow();
  // The unit's address changed since; the tenant record keeps its own copy.
  tmp_.Write("RentUnit.Dat", std::string(kUnits).replace(6, 8, "9 Elm St"));
  Get("rentAmountEdit")->setText("625");
  Get("otherOccupantsEdit")->setText("Tom Lee, Sue Lee");
  Click("saveButton");

  // Ann's line is rewritten in first position with the window's old street and both edits, and
  // Bob's line is untouched.
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"),
            "\"A1\",\"1 Elm St\",\"Springfield, IL 62701\",\"Ann Lee\",\"555-0101\",\"555-0199\","
            "\"01/01/2001\",\"12/31/2001\",\"1\",\"500\",\"100\",\"Tom Lee, Sue Lee\",\"Cat\","
            "\"75\",\"625\"\r\n" +
                std::string(kBobLine));
}

TEST_F(FrmInfoTest, ASaveThatLandedButWasNotConfirmedOnDiskSaysSoOnce) {
  WriteStandardFiles();
  OpenWindow();
  Get("rentAmountEdit")->setText("625");
  // Only the folder sync fails; the new RentInfo.Dat contents still land.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Click("saveButton");
  SetIoFaultHookForTesting(nullptr);
  // The change stands, so it is told as saved (never as failed: a retry would do it again).
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith(
      "Saved, but the system could not confirm it reached the disk: "));
  EXPECT_NE(tmp_.Read("RentInfo.Dat").find("\"625\"\r\n"), std::string::npos);
}

TEST_F(FrmInfoTest, SavingWithNoUnitWritesNothingAndSaysWhy) {
  OpenWindow();
  Get("renterNameEdit")->setText("Nobody");
  Click("saveButton");

  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{"There is no unit to record a tenant for. Add the unit in the Units "
                        "window first, then select it in the list."});
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), "");
  // Rent.Tmp must not exist afterwards, as in the move-out tests.
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
}

// --- Move out ---

TEST_F(FrmInfoTest, MoveOutAsksFirstAndCancelChangesNothing) {
  WriteStandardFiles();
  OpenWindow();
  // The queued Cancel answers the confirmation; the checks below read back its text, title,
  // OK/Cancel buttons and stop icon.
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  Click("moveOutButton");

  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const ScriptedDialogs::Shown asked = dialogs_.Messages()[0];
  EXPECT_EQ(asked.text,
            "Are you sure you wish to show this tenant as a 'former' tenant in your database?");
  EXPECT_EQ(asked.title, "Move this Tenant Out?");
  EXPECT_EQ(asked.buttons, MsgButtons::kOkCancel);
  EXPECT_EQ(asked.icon, MsgIcon::kStop);
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), std::string(kAnnLine) + kBobLine);
  // OldRent.dat reads empty and no FormerTenant window is registered, so cancelling stops before
  // any write.
  EXPECT_EQ(tmp_.Read("OldRent.dat"), "");
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(context_.FindWindow("FormerTenant"), nullptr);
}

TEST_F(FrmInfoTest, MoveOutKeepsTheTenantAsFormerAndLeavesTheUnitVacant) {
  WriteStandardFiles();
  OpenWindow();
  // With no answer queued, the question counts as accepted, as the move-out below goes through.
  Click("moveOutButton");

  EXPECT_EQ(tmp_.Read("OldRent.dat"), kAnnLine);
  // Ann's record goes to OldRent.dat unchanged; her A1 line becomes Vacant, keeping the unit,
  // address and 600 rent but clearing every other field.
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"),
            "\"A1\",\"1 Elm St\",\"Springfield, IL 62701\",\"Vacant\",\"\",\"\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"\",\"\",\"600\"\r\n" +
                std::string(kBobLine));
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
  // One named tenant left of three units.
  EXPECT_EQ(Get<QLabel>("titleLabel")->text(), "Occupancy Rate = %33");
  // The former tenants window takes over, showing the tenant just moved out.
  auto* former = context_.Find<FormerTenant>("FormerTenant");
  // The former tenants window is shown with Ann selected, while this window and main are hidden.
  ASSERT_NE(former, nullptr);
  EXPECT_TRUE(former->isVisible());
  EXPECT_EQ(former->SelectedName(), "Ann Lee");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(main_.isVisible());
  // The window shows the unit's new vacant record.
  EXPECT_EQ(window_->Fields(), (TenantRecord{"A1", "1 Elm St", "Springfield, IL 62701", "Vacant",
                                             "", "", "", "", "", "", "", "", "", "", "600"}));
}

// A move-out that landed but whose folder could not be flushed is saved, with the warning; one
// that failed part way changed nothing, so moving out again gives one former tenant.
TEST_F(FrmInfoTest, MoveOutUnderFaultsIsNeverCountedTwice) {
  WriteStandardFiles();
  const std::string tenants_before = tmp_.Read("RentInfo.Dat");
  OpenWindow();
  // Drops whatever opening logged, so the counts below see only the confirmation and the outcome.
  dialogs_.ClearLog();
  // The rename that would replace RentInfo.Dat fails with ENOSPC; both files must then read as
  // before, so the second attempt still finds Ann and copies her to OldRent.dat exactly once.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRename && path.filename() == "RentInfo.Dat" ? ENOSPC : 0;
  });
  Click("moveOutButton");
  SetIoFaultHookForTesting(nullptr);
  // The question, then the failure.
  ASSERT_EQ(dialogs_.MessageTexts().size(), 2);
  EXPECT_TRUE(dialogs_.MessageTexts()[1].contains("No space left on device"));
  EXPECT_EQ(tmp_.Read("OldRent.dat"), "");
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), tenants_before);

  dialogs_.ClearLog();
  // Now only the folder sync fails: the move-out counts as done, shows the warning in place of an
  // error, and opens the former tenants window.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Click("moveOutButton");
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 2);
  EXPECT_TRUE(dialogs_.MessageTexts()[1].startsWith(
      "Saved, but the system could not confirm it reached the disk: "));
  EXPECT_EQ(tmp_.Read("OldRent.dat"), kAnnLine);
  EXPECT_NE(context_.Find<FormerTenant>("FormerTenant"), nullptr);
}

TEST_F(FrmInfoTest, SaveAfterAMoveOutKeepsTheUnitVacant) {
  WriteStandardFiles();
  OpenWindow();
  Click("moveOutButton");
  const std::string after_move_out = tmp_.Read("RentInfo.Dat");
  // The move-out hid this window; Open shows the same one again, now holding A1's vacant record.
  FrmInfo::Open(context_);
  dialogs_.ClearLog();
  Click("saveButton");

  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Data has been recorded."});
  // Saving that vacant record rewrites identical bytes and leaves Ann in OldRent.dat once.
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), after_move_out);
  EXPECT_EQ(tmp_.Read("OldRent.dat"), kAnnLine);
}

// A stored text shows from its start; amounts, dates and phone numbers fit whole.
TEST_F(FrmInfoTest, FieldsShowTheirTextFromTheStartAndHoldTheirUsualContents) {
  tmp_.Write("RentUnit.Dat", kUnits);
  tmp_.Write("RentInfo.Dat",
             "\"A1\",\"1234 Cleaning and Maintenance Boulevard West\",\"Springfield\",\"Ann\","
             "\"(555) 555-0123\",\"(555) 555-0199\",\"12/31/2025\",\"12/31/2026\",\"15th\","
             "\"$12,500.00\",\"$12,500.00\",\"\",\"\",\"$12,500.00\",\"$12,500.00\"\r\n");
  OpenWindow();
  // Shrinking to the minimum size hint tests the narrowest layout; processEvents lets the resize
  // take effect before measuring.
  window_->resize(window_->minimumSizeHint());
  QApplication::processEvents();
  for (QLineEdit* field : window_->findChildren<QLineEdit*>()) {
    // Cursor position 0 means each field's text is scrolled to its start, not its end.
    EXPECT_EQ(field->cursorPosition(), 0) << field->objectName().toStdString();
  }
  for (const char* name :
       {"homePhoneEdit", "workPhoneEdit", "leaseStartEdit", "leaseEndEdit", "rentAmountEdit",
        "securityDepositEdit", "petDepositEdit", "cleaningFeeEdit"}) {
    QLineEdit* field = Get(name);
    // The text's pixel width must stay below the field's inner width, so the value shows whole.
    EXPECT_LT(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width())
        << name;
  }
}

// The large captions have one style in every window.
TEST_F(FrmInfoTest, WindowCaptionsShareOneStyle) {
  WriteStandardFiles();
  OpenWindow();
  QList<QLabel*> captions = {Get<QLabel>("titleLabel")};
  captions << FormerTenant::Open(context_)->findChild<QLabel*>("titleLabel");
  captions << FrmUnits::Open(context_)->findChild<QLabel*>("titleLabel");
  for (QLabel* caption : captions) {
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->font().bold()) << caption->text().toStdString();
    // Each caption, including those of FormerTenant and FrmUnits, must be bold at 24 points.
    EXPECT_EQ(caption->font().pointSize(), 24) << caption->text().toStdString();
  }
}

TEST_F(FrmInfoTest, MoveOutTakesEveryRecordWithTheSavedName) {
  tmp_.Write("RentUnit.Dat", kUnits);
  // Characters 1 and 2 of kAnnLine are the unit id A1, so this is the same tenant recorded again
  // under C3, still with A1's address.
  std::string ann_in_c3 = std::string(kAnnLine).replace(1, 2, "C3");
  tmp_.Write("RentInfo.Dat", std::string(kAnnLine) + kBobLine + ann_in_c3);
  OpenWindow();
  Click("moveOutButton");

  // Both of Ann's records leave in file order, and both become Vacant, each keeping its own unit,
  // address and rent; only Bob stays named, so 1 of 3 again gives %33.
  EXPECT_EQ(tmp_.Read("OldRent.dat"), std::string(kAnnLine) + ann_in_c3);
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"),
            "\"A1\",\"1 Elm St\",\"Springfield, IL 62701\",\"Vacant\",\"\",\"\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"\",\"\",\"600\"\r\n" +
                std::string(kBobLine) +
                "\"C3\",\"1 Elm St\",\"Springfield, IL 62701\",\"Vacant\",\"\",\"\",\"\",\"\","
                "\"\",\"\",\"\",\"\",\"\",\"\",\"600\"\r\n");
  EXPECT_EQ(Get<QLabel>("titleLabel")->text(), "Occupancy Rate = %33");
}

TEST_F(FrmInfoTest, MoveOutOfANameEditedButNotSavedMovesNoOneOut) {
  WriteStandardFiles();
  OpenWindow();
  Get("renterNameEdit")->setText("Ann Lee-Smith");
  // Move-out goes by the name on file, so the unsaved edit matches no record; the caption still
  // refreshes, showing 2 named of 3 as %67.
  Click("moveOutButton");

  EXPECT_EQ(tmp_.Read("OldRent.dat"), "");
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), std::string(kAnnLine) + kBobLine);
  EXPECT_EQ(Get<QLabel>("titleLabel")->text(), "Occupancy Rate = %67");
}

TEST(OccupancyCaptionTest, WholePercentWithAtLeastTwoDigits) {
  struct Case {
    int64_t ten_thousandths;
    const char* caption;
  };
  // Money is given in ten-thousandths, so 750000 is 75.0000 and 666667 is 66.6667, which rounds to
  // %67; one-digit results are padded to two, as in %05, and values over 100 are not clamped.
  const Case cases[] = {{750000, "Occupancy Rate = %75"},  {666667, "Occupancy Rate = %67"},
                        {333333, "Occupancy Rate = %33"},  {50000, "Occupancy Rate = %05"},
                        {0, "Occupancy Rate = %00"},       {1000000, "Occupancy Rate = %100"},
                        {1500000, "Occupancy Rate = %150"}};
  for (const Case& c : cases) {
    EXPECT_EQ(OccupancyCaption(Money::FromTenThousandths(c.ten_thousandths)), c.caption);
  }
}

// --- Data sheet ---

// The page's lines from its first 12-point line on, one entry per line of text, blank
// lines as empty entries (lines are told apart by their height).
std::vector<std::string> LinesFrom12Point(const Page& page) {
  std::vector<std::string> lines;
  // The first 12-point run anchors row 0, and the gap to the next 12-point run is taken as the
  // line height.
  const TextRun* first = nullptr;
  int height = 0;
  for (const TextRun& run : page.texts) {
    if (run.size != 12) continue;
    if (!first) {
      first = &run;
      continue;
    }
    if (!height) height = run.y - first->y;
    break;
  }
  // With no 12-point run, or a second one at the same y, there is no row size and nothing is
  // returned.
  if (!first || !height) return lines;
  for (const TextRun& run : page.texts) {
    if (run.y < first->y) continue;
    // Rounds to the nearest row: with the anchor at y 2000 and a height of 240, a run at y 2470
    // gives (470 + 120) / 240 = 2.
    std::size_t row = static_cast<std::size_t>((run.y - first->y + height / 2) / height);
    if (lines.size() <= row) lines.resize(row + 1);
    // Runs sharing a row are joined in page order; rows no run reaches stay empty, which is how
    // blank lines appear.
    lines[row] += run.text;
  }
  return lines;
}

TEST_F(FrmInfoTest, DataSheetPrintsTheFieldsAsTheyStandStraightToThePrinter) {
  WriteStandardFiles();
  OpenWindow();
  Get("petTypesEdit")->setText("Cat, Dog");  // not saved: printed as shown
  Trigger("dataSheetAction");

  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& sheet = printer_.Last();
  ASSERT_EQ(sheet.pages.size(), 1u);
  const Page& page = sheet.pages[0];
  ASSERT_FALSE(page.texts.empty());
  const TextRun& name = page.texts[0];
  EXPECT_EQ(name.text, "Acme Rentals");
  EXPECT_EQ(name.size, 18);
  EXPECT_TRUE(name.bold);
  EXPECT_EQ(name.align, Align::kCentre);
  // The company name is the first run: 18 points, bold, centred, 1440 units down.
  EXPECT_EQ(name.y, 1440);

  const std::vector<std::string> expected = {
      "10 Market St",
      "Springfield, IL 62701",
      "555-0100",
      "",
      "TENANT DATA SHEET ",
      "",
      "",
      "Renter Name : Ann Lee",
      "",
      "Phone : 555-0101",
      "",
      "Work Phone : 555-0199",
      "",
      "",
      "Unit Id : A1",
      "",
      "Address : 1 Elm St",
      "",
      "City, State, Zip : Springfield, IL 62701",
      "",
      "",
      "Lease Period Starts : 01/01/2001",
      "",
      "Lease Period Ends   : 12/31/2001",
      "",
      "",
      "Rent Due on the : 1",
      "",
      "Rent Amount $   : 600",
      "",
      "",
      "Security Deposit : 500",
      "",
      "Pet Deposit  : 100",
      "",
      "",
      "Cleaning Fee : 75",
      "",
      "Pet Types : Cat, Dog",
      "",
      "",
      "Other Occupants : Tom Lee",
  };
  EXPECT_EQ(LinesFrom12Point(page), expected);
  // Runs below texts[4], the TENANT DATA SHEET title after the name and three company lines, are
  // the body: plain and left-aligned at x 1440; everything up to the title is bold and centred.
  for (const TextRun& run : page.texts) {
    bool body = run.y > page.texts[4].y;
    EXPECT_EQ(run.bold, !body) << run.text;
    EXPECT_EQ(run.align, body ? Align::kLeft : Align::kCentre) << run.text;
    if (body) {
      EXPECT_EQ(run.x, 1440) << run.text;
    }
  }
}

TEST(TenantSheetBodyTest, LinesWithTheirBlankLinesJoinedByCrLf) {
  TenantRecord t{"U1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"};
  // Each field holds its own letter, so the expected text shows the sheet's order, which differs
  // from the record's: renter and phones first, rent amount (n) right after the due day (h),
  // cleaning fee (m) before pet types (l).
  EXPECT_EQ(TenantSheetBody(t),
            "Renter Name : c\r\n\r\n"
            "Phone : d\r\n\r\n"
            "Work Phone : e\r\n\r\n\r\n"
            "Unit Id : U1\r\n\r\n"
            "Address : a\r\n\r\n"
            "City, State, Zip : b\r\n\r\n\r\n"
            "Lease Period Starts : f\r\n\r\n"
            "Lease Period Ends   : g\r\n\r\n\r\n"
            "Rent Due on the : h\r\n\r\n"
            "Rent Amount $   : n\r\n\r\n\r\n"
            "Security Deposit : i\r\n\r\n"
            "Pet Deposit  : j\r\n\r\n\r\n"
            "Cleaning Fee : m\r\n\r\n"
            "Pet Types : l\r\n\r\n\r\n"
            "Other Occupants : k\r\n\r\n");
}

// --- Print menu ---

TEST_F(FrmInfoTest, PrintMenuListsTheTenEntriesInOrder) {
  OpenWindow();
  QStringList texts;
  for (QAction* action : Get<QMenu>("printMenu")->actions()) texts << action->text();
  // Menu texts keep their & mnemonic markers, so the comparison includes them.
  EXPECT_EQ(texts,
            (QStringList{"&Data Sheet", "&Simple Lease", "&Extended Lease", "Deposit &Witholding",
                         "&Raise Rent", "&5 Day Notice", "&Termination", "Change of &Locks",
                         "&Contractual Lien", "&Invoice"}));
  QStringList charges;
  for (QAction* action : Get<QMenu>("chargesMenu")->actions()) charges << action->text();
  EXPECT_EQ(charges, (QStringList{"&Prorate Rent", "&Late Fees"}));
}

TEST_F(FrmInfoTest, DocumentEntriesHandTheFieldsOnAndFillTheBuffersForLeasesAndInvoice) {
  WriteStandardFiles();
  OpenWindow();
  Get("rentAmountEdit")->setText("625");  // unsaved edits count
  std::vector<std::pair<TenantDocument, TenantRecord>> requested;
  QObject::connect(&TenantDocumentHooks::For(context_), &TenantDocumentHooks::Requested,
                   [&](TenantDocument which, const TenantRecord& fields, QWidget* window) {
                     EXPECT_EQ(window, window_.data());
                     requested.emplace_back(which, fields);
                   });

  Trigger("fiveDayNoticeAction");
  EXPECT_EQ(context_.Buffers(), TenantBuffers{});  // notices read the fields themselves

  struct Entry {
    const char* action;
    TenantDocument which;
    bool buffered;
  };
  const Entry entries[] = {
      {"simpleLeaseAction", TenantDocument::kSimpleLease, true},
      {"extendedLeaseAction", TenantDocument::kExtendedLease, true},
      {"depositWitholdingAction", TenantDocument::kDepositWitholding, false},
      {"raiseRentAction", TenantDocument::kRaiseRent, false},
      {"fiveDayNoticeAction", TenantDocument::kFiveDayNotice, false},
      {"terminationAction", TenantDocument::kTermination, false},
      {"changeOfLocksAction", TenantDocument::kChangeOfLocks, false},
      {"contractualLienAction", TenantDocument::kContractualLien, false},
      {"invoiceAction", TenantDocument::kInvoice, true},
  };
  for (const Entry& entry : entries) {
    requested.clear();
    // Buffers are reset for each entry, so each action's own fill, or lack of it, is seen alone.
    context_.Buffers() = TenantBuffers{};
    Trigger(entry.action);
    ASSERT_EQ(requested.size(), 1u) << entry.action;
    EXPECT_EQ(requested[0].first, entry.which) << entry.action;
    EXPECT_EQ(requested[0].second, window_->Fields()) << entry.action;
    EXPECT_EQ(requested[0].second.RentAmount, "625");
    EXPECT_EQ(UsesTenantBuffers(entry.which), entry.buffered) << entry.action;
    // Only the two leases and the invoice copy the fields into the buffers, and UsesTenantBuffers
    // must agree with that.
    EXPECT_EQ(context_.Buffers().RentAmount, entry.buffered ? "625" : "") << entry.action;
  }
  TenantBuffers filled;
  FillTenantBuffers(filled, window_->Fields());
  EXPECT_EQ(context_.Buffers(), filled);  // after the invoice, all twelve fields
  // The menu entries hand off without printing or showing any dialog.
  EXPECT_TRUE(printer_.Printed().empty());
  EXPECT_TRUE(dialogs_.Log().empty());
}

// --- Charges ---

TEST_F(FrmInfoTest, ProrateAsksForTheMonthsDaysThenTheProratedDays) {
  WriteStandardFiles();
  // The clock's month has 29 days, which the first prompt offers as its default; the queued
  // answers override it with 31 and prorate 15.
  clock_.Set(QDateTime(QDate(2000, 2, 10), QTime(9, 0)));
  OpenWindow();
  Get("rentAmountEdit")->setText("550.00");
  dialogs_.PushPrompt(QString("31"));
  dialogs_.PushPrompt(QString("15"));
  Trigger("prorateRentAction");

  const auto& log = dialogs_.Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, "prompt");
  EXPECT_EQ(log[0].text,
            "This month has 29 days. Accept this or enter the number of days you wish to use.");
  EXPECT_EQ(log[0].title, "Prorated Days");
  EXPECT_EQ(log[0].default_text, "29");
  EXPECT_EQ(log[1].kind, "prompt");
  EXPECT_EQ(log[1].text, "How many days are you prorating?");
  EXPECT_EQ(log[1].title, "Prorated Days");
  EXPECT_EQ(log[1].default_text, "");
  EXPECT_EQ(log[2].kind, "message");
  // 550.00 / 31 × 15 = 266.129..., shown to the cent as $266.13, and the rent file is untouched.
  EXPECT_EQ(log[2].text, "The amount due for this prorate period is : $266.13");
  EXPECT_EQ(log[2].title, "Tenvora");
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), std::string(kAnnLine) + kBobLine);
}

TEST_F(FrmInfoTest, ProrateWithoutARentOrWithAMonthOfNoDaysSaysSo) {
  WriteStandardFiles();
  OpenWindow();
  Get("rentAmountEdit")->setText("");
  // An empty rent stops before any prompt, with just the one message.
  Trigger("prorateRentAction");
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{"You must enter the amount due monthly for rent."});
  EXPECT_EQ(dialogs_.Log().size(), 1u);

  Get("rentAmountEdit")->setText("600");
  // A zero, a non-number and a cancelled prompt (an empty optional) are each rejected with the
  // same message.
  for (std::optional<QString> answer :
       {std::optional<QString>("0"), std::optional<QString>("none"), std::optional<QString>()}) {
    dialogs_.ClearLog();
    dialogs_.PushPrompt(answer);
    Trigger("prorateRentAction");
    ASSERT_EQ(dialogs_.Log().size(), 2u);  // the days of the month are not asked again
    EXPECT_EQ(dialogs_.Log()[1].text,
              "The number of days in the month must be a number greater than 0.");
    EXPECT_EQ(dialogs_.Log()[1].title, "Prorated Days");
  }
}

TEST_F(FrmInfoTest, ProrateWithTheSecondQuestionCancelledGivesNothingDue) {
  WriteStandardFiles();
  OpenWindow();
  dialogs_.PushPrompt(QString("31"));
  // Only one answer is queued, so the second prompt goes unanswered and the prorated days count as
  // zero, giving $0.00.
  Trigger("prorateRentAction");
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{"The amount due for this prorate period is : $0.00"});
}

TEST_F(FrmInfoTest, LateFeesMultiplyDaysByTheDailyRate) {
  OpenWindow();
  dialogs_.PushPrompt(QString("5"));
  dialogs_.PushPrompt(QString("10"));
  // 5 days at 10 a day gives $50.00; the prompt texts and their differently cased titles are
  // compared as they stand.
  Trigger("lateFeesAction");

  const auto& log = dialogs_.Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "For how many days a you charging late fees?");
  EXPECT_EQ(log[0].title, "Late Fee");
  EXPECT_EQ(log[1].text, "What is the daily fee rate?");
  EXPECT_EQ(log[1].title, "late Fee");
  EXPECT_EQ(log[2].text, "The amount due is : $50.00");
}

// --- Keyboard ---

TEST_F(FrmInfoTest, QuoteBecomesAnApostropheAfterTheMessageAndEnterReachesTheField) {
  OpenWindow();
  QLineEdit* name = Get("renterNameEdit");
  name->clear();
  QKeyEvent quote(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ShiftModifier, QStringLiteral("\""));
  // The key filter turns a typed double quote into an apostrophe and shows kQuoteMessage.
  QApplication::sendEvent(name, &quote);
  EXPECT_EQ(name->text(), "'");
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{QString::fromUtf8(kQuoteMessage)});

  int returns = 0;
  QObject::connect(name, &QLineEdit::returnPressed, [&] { ++returns; });
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // Return must still reach the field, so returnPressed fires once.
  QApplication::sendEvent(name, &enter);
  EXPECT_EQ(returns, 1);
}

// --- Other windows' changes, leaving ---

TEST_F(FrmInfoTest, FollowsUnitsAddedAndClosesWhenAUnitIsDeleted) {
  WriteStandardFiles();
  OpenWindow();
  emit context_.UnitAdded("D4");
  // The second signal for the same id adds nothing, leaving four rows with D4 last.
  emit context_.UnitAdded("D4");
  ASSERT_EQ(Units()->count(), 4);
  EXPECT_EQ(Units()->item(3)->text(), "D4");

  main_.hide();
  // Deleting any unit closes this window; it is deleted later, so DeletePosted runs before the
  // QPointer is checked, and the window is also gone from context_.
  emit context_.UnitDeleted("B2");
  DeletePosted();
  EXPECT_TRUE(window_.isNull());
  EXPECT_EQ(context_.FindWindow("FrmInfo"), nullptr);
  EXPECT_FALSE(main_.isVisible());  // the units window is the one on screen
}

TEST_F(FrmInfoTest, MainMenuShowsTheMainWindowAndClosesThisOne) {
  WriteStandardFiles();
  OpenWindow();
  // The main menu button shows the main window again and deletes this one once posted deletions
  // run.
  Click("mainMenuButton");
  DeletePosted();
  EXPECT_TRUE(main_.isVisible());
  EXPECT_TRUE(window_.isNull());
}

}  // namespace
}  // namespace tenvora
