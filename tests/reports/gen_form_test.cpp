/*
 * Tests GenForm, the general-information summary window, and the helpers that format its figures.
 * Helpers write the property files in their stored layouts: fixed-width binary register records,
 * quoted comma-separated unit and tenant lines, a link file and an index holding the record count.
 * The fixture reads the figures from labels by object name. Tests cover the thirteen figures,
 * empty and damaged registers, rebuilding over an open window, and refreshing on RegisterChanged.
 * They also cover the note shown when Rent.Dat cannot be read, updates through Summary().Store
 * without a reread, and closing via the main-menu button.
 */
#include "reports/gen_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <cerrno>
#include <filesystem>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/register.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "reports/gen_figures.h"
#include "support/app_fixture.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"

namespace tenvora {
namespace {

// Truncates or space-fills to the exact width, so every field lands at its fixed offset.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// One 153-byte register record: payee 35, type 5, date 20, an 8-byte amount, 50 blank bytes and
// category 35.
std::string RecordBytes(const std::string& payee, const std::string& type, const std::string& date,
                        int64_t ten_thousandths, const std::string& category) {
  std::string amount(8, '\0');
  // The amount is cast through uint64_t so a negative keeps its two's-complement bits, and its
  // bytes are written low byte first.
  const auto bits = static_cast<uint64_t>(ten_thousandths);
  for (int i = 0; i < 8; ++i) amount[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return Pad(payee, 35) + Pad(type, 5) + Pad(date, 20) + amount + Pad("", 50) + Pad(category, 35);
}

// A unit line is the id and an address, followed by eleven empty quoted fields, ending in CRLF.
std::string UnitLine(const std::string& unit_id) {
  std::string line = "\"" + unit_id + "\",\"1 Elm\"";
  for (int i = 0; i < 11; ++i) line += ",\"\"";
  return line + "\r\n";
}

// UnitId, StreetAddress, CityStateZip, RenterName, HomePhone, WorkPhone, LeaseStart, LeaseEnd,
// then seven empty fields.
std::string TenantLine(const std::string& unit_id, const std::string& address,
                       const std::string& name, const std::string& lease_end) {
  std::string line = "\"" + unit_id + "\",\"" + address + "\",\"\",\"" + name +
                     "\",\"\",\"\",\"\",\"" + lease_end + "\"";
  for (int i = 0; i < 7; ++i) line += ",\"\"";
  return line + "\r\n";
}

TEST(GenFiguresTest, SummaryTexts) {
  // Deposits use their own text, which prints zero as "$.00" and groups thousands, as in
  // "$12,345.67"; the other money texts do not group, as in "$1200.00".
  SummaryFigures empty;
  empty.last_rent_payment_date = "None On Record";
  EXPECT_EQ(FormatSummaryTexts(empty),
            (SummaryTexts{"$0.00", false, "None On Record", "$0.00", "$0.00", "$.00"}));

  SummaryFigures figures;
  figures.register_empty = false;
  figures.income = Money::FromCents(75050);
  figures.expenses = Money::FromCents(120000);
  // 750.50 - 1200.00 gives -449.50, which also sets balance_negative.
  figures.balance = figures.income - figures.expenses;
  figures.deposits_collected = Money::FromCents(1234567);
  EXPECT_EQ(FormatSummaryTexts(figures),
            (SummaryTexts{"-$449.50", true, "", "$1200.00", "$750.50", "$12,345.67"}));
  // Five cents keeps its leading zero and counts as not negative.
  figures.balance = Money::FromCents(5);
  EXPECT_EQ(FormatSummaryTexts(figures).balance, "$0.05");
  EXPECT_FALSE(FormatSummaryTexts(figures).balance_negative);
}

// The input is a ratio in ten-thousandths and is rounded, not truncated: 666667 gives 66.67, shown
// as %67. The result is padded to two digits and is not capped at 100.
TEST(GenFiguresTest, OccupancyRateIsAWholePercentageOfTwoDigitsAtLeast) {
  const std::pair<int64_t, const char*> cases[] = {
      {750000, "%75"}, {50000, "%05"},    {0, "%00"},
      {666667, "%67"}, {1000000, "%100"}, {1250000, "%125"},
  };
  for (const auto& [ten_thousandths, text] : cases) {
    EXPECT_EQ(OccupancyRateText(Money::FromTenThousandths(ten_thousandths)), text);
  }
}

class GenFormTest : public testing::AppFixture {
 protected:
  // Today is March 7, 2001; the day counts beside the lease ends are measured from it.
  GenFormTest() : AppFixture(QDate(2001, 3, 7)) {}

  // Six units; five tenant records (one kept for a vacant unit); five transactions whose
  // last rent payment is dated before the first.
  void WriteProperty() {
    std::string units;
    for (const char* id : {"U1", "U2", "U3", "U4", "U5", "U6"}) units += UnitLine(id);
    tmp_.Write("RentUnit.Dat", units);
    // The lease ends use slash, short and hyphen forms, and all of them must parse.
    tmp_.Write("RentInfo.Dat", TenantLine("U1", "1 Elm", "Ann", "03/17/2001") +     // 10 days
                                   TenantLine("U2", "2 Elm", "Bob", "4/21/2001") +  // 45 days
                                   TenantLine("U3", "3 Elm", "Vacant", "") +
                                   TenantLine("U4", "4 Elm", "Cy", "05-21-2001") +   // 75 days
                                   TenantLine("U5", "5 Elm", "Dee", "03/06/2001") +  // expired
                                   TenantLine("U6", "", "", "04/06/2001"));  // exactly 30 days
    // Amounts are in ten-thousandths, so 4500000 is $450.00. Income is 450 + 300 = 750, expenses
    // are 1200 and deposits are 500 + 1000 = 1500. The last rent payment is taken by position,
    // which gives 02/01/2001.
    tmp_.Write("Rent.Dat", RecordBytes("Ann", "I", "03/01/2001", 4500000, "Rents Received") +
                               RecordBytes("Ace", "E", "03/02/2001", 12000000, "Repairs") +
                               RecordBytes("Bob", "D", "03/03/2001", 5000000, "Deposit") +
                               RecordBytes("Cy", "I", "02/01/2001", 3000000, "Rents Received") +
                               RecordBytes("Dee", "D", "03/04/2001", 10000000, "Deposit"));
    // The link file holds one blank 35-byte entry per transaction.
    tmp_.Write("UnitLink.Dat", Pad("", 5 * 35));
    // The index holds the record count. Rewriting it as "1" elsewhere limits the figures to Ann's
    // $450.00 rent payment.
    tmp_.Write("Rent.IDX", "5\r\n");
  }

  // A missing label is reported as a failure but yields empty text, so the remaining checks still
  // run.
  QString Value(GenForm* form, const char* name) const {
    auto* label = form->findChild<QLabel*>(QString::fromUtf8(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
  }
  QColor BalanceColour(GenForm* form) const {
    return form->findChild<QLabel*>("balanceValue")->palette().color(QPalette::WindowText);
  }
  // Captions are the labels with no object name. They are sorted so the comparison ignores layout
  // order.
  QStringList Captions(GenForm* form) const {
    QStringList captions;
    for (QLabel* label : form->findChildren<QLabel*>()) {
      if (label->objectName().isEmpty()) captions << label->text();
    }
    captions.sort();
    return captions;
  }
};

TEST_F(GenFormTest, ShowsTheThirteenFiguresOfASmallProperty) {
  WriteProperty();
  GenForm* form = GenForm::Build(context_);
  EXPECT_EQ(form->windowTitle(), "Tenvora");
  EXPECT_EQ(form->findChild<QGroupBox*>("generalInfoFrame")->title(), "General Information");
  EXPECT_EQ(
      Captions(form),
      (QStringList{"Date of Last Rent Payment", "Deposits Collected", "Leases Currently Expired",
                   "Leases Expiring in 30 Days", "Leases Expiring in 60 Days",
                   "Leases Expiring in 90 Days", "Number of Tenants", "Number of Units",
                   "Number of Vacancies", "Occupancy Rate", "This Year's Balance",
                   "Total Expenses This Year", "Total Income This Year"}));
  const std::pair<const char*, const char*> expected[] = {
      {"balanceValue", "-$450.00"},   {"lastRentPaymentValue", "02/01/2001"},
      {"expensesValue", "$1200.00"},  {"incomeValue", "$750.00"},
      {"depositsValue", "$1,500.00"}, {"unitsValue", "6"},
      {"tenantsValue", "5"},          {"vacanciesValue", "1"},
      {"occupancyRateValue", "%67"},  {"expiring90Value", "1"},
      {"expiring60Value", "1"},       {"expiring30Value", "1"},
      {"expiredValue", "1"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(Value(form, name), value) << name;
  // A negative balance is drawn in dark red (128, 0, 0); otherwise it is black.
  EXPECT_EQ(BalanceColour(form), QColor(128, 0, 0));
  // Build leaves the form hidden but registers it under kGenFormName.
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(context_.FindWindow(kGenFormName), form);
  EXPECT_TRUE(dialogs_.Log().empty());
}

// Each pass gives either a zero count or an unparsable count with a fragment of a record, and each
// still shows the empty figures. No units file is written here, so the unit count is 0.
TEST_F(GenFormTest, EmptyOrDamagedRegisterShowsNoneOnRecord) {
  const std::pair<const char*, const char*> registers[] = {
      {"", "0\r\n"},
      {"half a record", "abc\r\n"},
  };
  for (const auto& [rent_dat, rent_idx] : registers) {
    tmp_.Write("Rent.Dat", rent_dat);
    tmp_.Write("Rent.IDX", rent_idx);
    GenForm* form = GenForm::Build(context_);
    EXPECT_EQ(Value(form, "balanceValue"), "$0.00");
    EXPECT_EQ(Value(form, "lastRentPaymentValue"), "None On Record");
    EXPECT_EQ(Value(form, "depositsValue"), "$.00");
    EXPECT_EQ(Value(form, "unitsValue"), "0");
    EXPECT_EQ(Value(form, "occupancyRateValue"), "%00");
    EXPECT_EQ(BalanceColour(form), QColor(Qt::black));
  }
  // A register with no rent payment leaves the date empty.
  tmp_.Write("Rent.Dat",
             RecordBytes("Ace", "E", "03/02/2001", 10000, "Repairs") + std::string(70, 'x'));
  // The index claims two records although only 70 bytes of the second exist; the one full record
  // is an expense.
  tmp_.Write("Rent.IDX", "2\r\n");
  EXPECT_EQ(Value(GenForm::Build(context_), "lastRentPaymentValue"), "");
}

TEST_F(GenFormTest, OpeningAgainReplacesTheOpenWindow) {
  WriteProperty();
  QPointer<GenForm> first = GenForm::Build(context_);
  tmp_.Write("Rent.IDX", "1\r\n");
  GenForm* second = GenForm::Build(context_);
  // Building again schedules the first form for deferred deletion, so posted deletes are flushed
  // before checking it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(context_.FindWindow(kGenFormName), second);
  EXPECT_EQ(Value(second, "balanceValue"), "$450.00");
  EXPECT_EQ(Value(second, "lastRentPaymentValue"), "03/01/2001");
}

TEST_F(GenFormTest, FollowsRegisterChangesWhileOpen) {
  WriteProperty();
  GenForm* form = GenForm::Build(context_);
  tmp_.Write("Rent.IDX", "1\r\n");
  // The open form rereads on RegisterChanged, and now sees one record.
  emit context_.RegisterChanged();
  EXPECT_EQ(Value(form, "balanceValue"), "$450.00");
  EXPECT_EQ(Value(form, "depositsValue"), "$.00");
  EXPECT_EQ(BalanceColour(form), QColor(Qt::black));
  EXPECT_EQ(Value(form, "unitsValue"), "6");
}

// When the register cannot be read the window says so, naming the file and the reason, and
// shows no money figure rather than a sum of part of the register.
TEST_F(GenFormTest, AnUnreadableRegisterIsSaidInPlaceOfTheMoneyFigures) {
  WriteProperty();
  for (IoCall failing : {IoCall::kRead, IoCall::kStat, IoCall::kOpen}) {
    // Kept figures are dropped so each Build must read Rent.Dat, and each pass meets the injected
    // fault.
    context_.Summary().Forget();
    // The hook returns EIO for the chosen call on Rent.Dat and 0 for every other call.
    SetIoFaultHookForTesting([failing](IoCall call, const std::filesystem::path& path) {
      return call == failing && path.filename() == "Rent.Dat" ? EIO : 0;
    });
    GenForm* form = GenForm::Build(context_);
    // The hook is cleared straight after Build, so the later refresh reads the file normally.
    SetIoFaultHookForTesting(nullptr);
    auto* note = form->findChild<QLabel*>("summaryNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(form));
    const QString expected = QStringLiteral(
        "The money figures cannot be shown because the transaction register could not be "
        "read: Cannot read ");
    EXPECT_TRUE(note->text().startsWith(expected)) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QString::fromStdString((tmp_ / "Rent.Dat").string())))
        << note->text().toStdString();
    // The text ends with the standard error text for EIO.
    EXPECT_TRUE(note->text().endsWith("Input/output error")) << note->text().toStdString();
    for (const char* name : {"balanceValue", "lastRentPaymentValue", "expensesValue", "incomeValue",
                             "depositsValue"}) {
      EXPECT_EQ(Value(form, name), "") << name;
    }
    EXPECT_EQ(Value(form, "unitsValue"), "6");  // the rest of the window as ever

    // Readable again: the next register change shows the figures.
    emit context_.RegisterChanged();
    EXPECT_FALSE(note->isVisibleTo(form));
    EXPECT_EQ(Value(form, "balanceValue"), "-$450.00");
  }
}

// A save elsewhere updates the open window from the kept figures, without a read of the
// register.
TEST_F(GenFormTest, FollowsTheProgramsOwnStoresWithoutReadingTheRegister) {
  WriteProperty();
  GenForm* form = GenForm::Build(context_);
  TransactionRecord rent{"Ann", "I", "03/05/2001", Money::FromCents(100000), "", "Rents Received"};
  // Stores a $1000.00 rent payment into the kept figures, and the store must report success.
  ASSERT_TRUE(context_.Summary().Store(6, rent, "U1"));
  // The counter is static so the captureless lambda can reach it, and it is reset for each run.
  static int reads;
  reads = 0;
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    if (call == IoCall::kRead && path.filename() == "Rent.Dat") ++reads;
    return 0;
  });
  emit context_.RegisterChanged();
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(reads, 0);
  // -450.00 plus 1000.00 gives 550.00, taken from the kept figures alone, since no read of
  // Rent.Dat was counted.
  EXPECT_EQ(Value(form, "balanceValue"), "$550.00");
  EXPECT_EQ(Value(form, "lastRentPaymentValue"), "03/05/2001");
}

TEST_F(GenFormTest, MainMenuClosesTheWindow) {
  QPointer<GenForm> form = GenForm::Build(context_);
  form->show();
  // The click must delete the form, remove it from the context and show the main window.
  form->findChild<QPushButton*>("mainMenuButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(context_.FindWindow(kGenFormName), nullptr);
  EXPECT_TRUE(main_.isVisible());
}

}  // namespace
}  // namespace tenvora
