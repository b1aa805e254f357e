/*
 * Tests the transaction-entry window and the plain field helpers it relies on, working against a
 * temporary data directory fixed to 7 March 2001. Builders write register records of 153 bytes
 * each, quoted list files, and unit and tenant lines. The fixture opens the window on a shared
 * context, finds its child widgets by object name, and drives them with clicks, typed text and
 * synthetic key, mouse, focus and enter events. Any modal question must have its answer queued
 * with PushAnswer or PushPrompt before the click that raises it. Each test then checks the bytes
 * left in the files, the fields shown, the transaction number, the summary, beeps and the
 * RegisterChanged count.
 */
#include "transactions/trans_frm.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/summary.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/preferences.h"
#include "support/app_fixture.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "transactions/trans_fields.h"

namespace tenvora {
namespace {

// resize both cuts and pads, so the result is always exactly width bytes; Pad("12B", 35) gives
// "12B" plus 32 spaces, and a longer text loses its tail.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Record bytes spelled out field by field: 35 + 5 + 20 + 8 (little-endian) + 50 + 35.
std::string RecordBytes(const std::string& payee, const std::string& type, const std::string& date,
                        int64_t ten_thousandths, const std::string& memo,
                        const std::string& category) {
  // The amount is held as a count of ten-thousandths, so 4500000 stands for 450.00 and -1500000
  // for -150.00.
  std::string amount(8, '\0');
  // Casting to unsigned keeps the two's-complement bits of a negative amount, so the shifts below
  // copy the sign into the top byte.
  const auto bits = static_cast<uint64_t>(ten_thousandths);
  // Byte i takes bits 8i to 8i+7, which puts the least significant byte first.
  for (int i = 0; i < 8; ++i) amount[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  // 35 + 5 + 20 + 8 + 50 + 35 = 153, the record size that Record() and every substr offset in
  // these tests depend on.
  return Pad(payee, 35) + Pad(type, 5) + Pad(date, 20) + amount + Pad(memo, 50) + Pad(category, 35);
}

// Full records of RentUnit.Dat (13 fields) and RentInfo.Dat (15 fields).
std::string UnitLine(const std::string& unit_id) {
  // The unit id, an address, and then eleven empty fields, giving the thirteen fields of a
  // RentUnit.Dat record.
  std::string line = "\"" + unit_id + "\",\"1 Elm\"";
  for (int i = 0; i < 11; ++i) line += ",\"\"";
  return line + "\r\n";
}
std::string TenantLine(const std::string& unit_id, const std::string& name) {
  // The tenant name is the fourth field; the unit id, address, an empty third field and eleven
  // more empty fields make fifteen.
  std::string line = "\"" + unit_id + "\",\"1 Elm\",\"\",\"" + name + "\"";
  for (int i = 0; i < 11; ++i) line += ",\"\"";
  return line + "\r\n";
}

// Each item is wrapped in double quotes and ends in CRLF, which is how the window writes the
// payee, income and expense lists; the deposit and credit lists are compared as unquoted lines
// instead.
std::string Quoted(std::initializer_list<const char*> items) {
  std::string bytes;
  for (const char* item : items) bytes += std::string("\"") + item + "\"\r\n";
  return bytes;
}

// -------------------------------------------------------------------------------------------
// The plain helpers behind the window.

TEST(TransFieldsTest, SaveChecksPayeeAmountDateCategoryInThatOrder) {
  // Every field the save checks is filled, so the first case expects no message at all.
  const TransFields full{
      CategoryType::kIncome, "J. Doe", "03/07/2001", "450", "Rents Received", "", ""};
  // Each case holds a function that blanks part of a copy of full, together with the message
  // expected for that copy.
  struct Case {
    void (*blank)(TransFields&);
    std::optional<std::string_view> message;
  };
  // Every case blanks the field it names plus one that is checked later. Blanking amount and date,
  // for example, must report the amount, which shows that amount is checked before date.
  const Case cases[] = {
      {[](TransFields&) {}, std::nullopt},
      {[](TransFields& f) { f.category.clear(); }, kCategoryMissing},
      {[](TransFields& f) { f.date.clear(), f.category.clear(); }, kDateMissing},
      {[](TransFields& f) { f.amount.clear(), f.date.clear(); }, kAmountMissing},
      {[](TransFields& f) { f = TransFields{}; }, kPayeeMissing},
  };
  // Each case starts from a fresh copy, so blanks never carry over from one case to the next.
  for (const Case& c : cases) {
    TransFields fields = full;
    c.blank(fields);
    EXPECT_EQ(MissingFieldMessage(fields), c.message);
  }
  // The exact message texts are pinned here because the window tests compare them as literals.
  EXPECT_EQ(kCategoryMissing, "You must enter a Category");
  EXPECT_EQ(kPayeeMissing, "You must enter a Payee");
  EXPECT_EQ(kAmountMissing, "You must enter an Amount");
  EXPECT_EQ(kDateMissing, "You must enter a Date");
}

TEST(TransFieldsTest, AmountIsRewrittenAsItsLeadingNumber) {
  // Only the leading number is kept. "1,200" stops at the comma and gives 1.00, "$600" has no
  // leading number and gives 0.00, a leading space is skipped, and 3.455 rounds to 3.46.
  const std::pair<const char*, const char*> cases[] = {
      {"12.5", "12.50"}, {"abc", "0.00"},  {"", "0.00"},      {"-150", "-150.00"},
      {"1,200", "1.00"}, {"$600", "0.00"}, {"3.455", "3.46"}, {" 7", "7.00"},
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(AmountAfterLeaving(typed), shown) << typed;
}

// The register holds ±922 337 203 685 477.5807; an amount beyond it is refused, and leaving
// the field keeps it as typed instead of showing the largest amount.
TEST(TransFieldsTest, AnAmountBeyondTheRegistersRangeDoesNotFit) {
  // The boundary cases sit just inside and just outside the int64 count of ten-thousandths. ".58"
  // is below ".5807" and fits, while ".5808" does not. Text with no number, such as "abc", counts
  // as 0 and so fits.
  const std::pair<const char*, bool> cases[] = {
      {"922337203685477.58", true},
      {"-922337203685477.58", true},
      {"922337203685477.5808", false},
      {"922337203685478", false},
      {"-922337203685478", false},
      {"1e30", false},
      {"-1e999", false},
      {"12500", true},
      {"abc", true},
  };
  for (const auto& [typed, fits] : cases) {
    EXPECT_EQ(AmountFitsRegister(typed), fits) << typed;
    // An amount that does not fit is left exactly as typed, so the user sees what will be refused.
    if (!fits) {
      EXPECT_EQ(AmountAfterLeaving(typed), typed);
    }
  }
  // An amount that fits and already has two decimals stays unchanged even at the very top of the
  // range.
  EXPECT_EQ(AmountAfterLeaving("922337203685477.58"), "922337203685477.58");
}

TEST(TransFieldsTest, RecallAnswers) {
  using K = RecallChoice::Kind;
  // These are parsed against a highest number of 9. A cancel, a blank, or anything that rounds to
  // 0 shows nothing. "2.6" rounds to 3 and surrounding spaces are ignored. Values above 9,
  // negative values and values too large for the type are all reported as invalid.
  const std::tuple<std::optional<std::string>, K, int32_t> cases[] = {
      {std::nullopt, K::kNothing, 0}, {"", K::kNothing, 0},
      {"0", K::kNothing, 0},          {"word", K::kNothing, 0},
      {"0.4", K::kNothing, 0},        {"3", K::kShow, 3},
      {"2.6", K::kShow, 3},           {" 9 ", K::kShow, 9},
      {"10", K::kInvalid, 0},         {"-1", K::kInvalid, 0},
      {"1e12", K::kInvalid, 0},       {"99999999999999999999", K::kInvalid, 0},
  };
  for (const auto& [answer, kind, number] : cases) {
    const RecallChoice choice = ParseRecallAnswer(answer, 9);
    EXPECT_EQ(choice.kind, kind) << answer.value_or("<cancel>");
    EXPECT_EQ(choice.number, number) << answer.value_or("<cancel>");
  }
}

TEST(TransFieldsTest, DateFormsAndMemoRows) {
  // The same day is written three ways: slashes with zero padding for today's date, dashes for
  // New, and no padding for a calendar pick.
  const Date day{2001, 3, 7};
  EXPECT_EQ(TodayText(day), "03/07/2001");
  EXPECT_EQ(NewTransactionDateText(day), "03-07-2001");
  EXPECT_EQ(CalendarDateText(day), "3/7/2001");
  EXPECT_EQ(CalendarDateText(Date{2001, 12, 25}), "12/25/2001");
  // The memo rows are one payment row per month, January through December.
  const std::vector<std::string> memos = MemoRows();
  ASSERT_EQ(memos.size(), 12u);
  EXPECT_EQ(memos.front(), "January Payment");
  EXPECT_EQ(memos.back(), "December Payment");
  // The ordering ignores case, with "A" still ahead of "a", so "Utilities" lands after "b".
  EXPECT_EQ(SortedRows({"b", "Utilities", "A", "a", "advertising"}),
            (std::vector<std::string>{"A", "a", "advertising", "b", "Utilities"}));
}

TEST(TransFieldsTest, StoredTransactionAsShown) {
  const Date today{2001, 3, 7};
  // The stored date is not a real date, and the amount of -1500000 ten-thousandths is shown as
  // "-150" with no trailing zeros.
  TransactionRecord record = DecodeTransactionRecord(
      RecordBytes("J. Doe", "E", "not a date", -1500000, "Refund", "Deposit Refund"));
  const UnitLinkRecord link = DecodeUnitLinkRecord(Pad("12B", 35));
  // kAsStored shows the date text exactly as stored; kValidOnly, checked next, replaces an
  // unreadable date with today's date.
  ShownTransaction shown = ShowTransaction(record, link, today, StoredDate::kAsStored);
  EXPECT_EQ(shown, (ShownTransaction{CategoryType::kExpense, "J. Doe", "-150", "not a date",
                                     "Deposit Refund", "Refund", "12B"}));
  EXPECT_EQ(ShowTransaction(record, link, today, StoredDate::kValidOnly).date, "03/07/2001");
  // A blank record: no type, amount 0, today's date.
  shown = ShowTransaction(TransactionRecord::Empty(), UnitLinkRecord::Empty(), today,
                          StoredDate::kAsStored);
  // A blank record has no type option, shows an amount of "0", and takes today's date.
  EXPECT_EQ(shown, (ShownTransaction{std::nullopt, "", "0", "03/07/2001", "", "", ""}));
  // A type code that matches no option leaves the type empty rather than picking a default.
  record.TypeCode = "X";
  EXPECT_EQ(ShowTransaction(record, link, today, StoredDate::kAsStored).type, std::nullopt);
}

// -------------------------------------------------------------------------------------------
// The window.

class TransFrmTest : public testing::AppFixture {
 protected:
  // The fixed date is behind every "03/07/2001" expected below. main_ is shown first so tests can
  // check that the window hides it and brings it back.
  TransFrmTest() : AppFixture(QDate(2001, 3, 7)) {
    main_.show();
    // Counts RegisterChanged signals, so tests can check that exactly one is sent for each
    // successful save or void.
    QObject::connect(&context_, &AppContext::RegisterChanged, [this] { ++register_changes_; });
  }
  // window_ is a QPointer, so it is already null if the window deleted itself, and deleting a null
  // pointer does nothing.
  ~TransFrmTest() override { delete window_.data(); }

  DataDir Dir() const { return DataDir(tmp_.Path()); }

  // Transactions 1 … 3: a rent, an expense, a refunded deposit.
  void WriteRegister() {
    // Three records: an income of 450, an expense of 125 and a deposit refund of -150. Their dates
    // use three different written forms to show that stored text is displayed as stored.
    tmp_.Write(
        "Rent.Dat",
        RecordBytes("J. Doe", "I", "03/01/2001", 4500000, "March Payment", "Rents Received") +
            RecordBytes("Ace Plumbing", "E", "3/2/2001", 1250000, "Faucet", "Repairs") +
            RecordBytes("Ann Lee", "D", "03-03-2001", -1500000, "", "Deposit Refund"));
    // One 35-byte unit slot per record, in register order; the second record has a blank unit.
    tmp_.Write("UnitLink.Dat", Pad("12B", 35) + Pad("", 35) + Pad("7", 35));
    // A count of 3 makes the window open on transaction 4, the next new one.
    tmp_.Write("Rent.IDX", "3\r\n");
  }

  TransFrm& Open() {
    // Open returns the window kept in the context, which is why a later test can compare addresses
    // across two openings.
    window_ = TransFrm::Open(context_);
    return *window_;
  }

  template <typename W>
  W* Find(const char* name) const {
    // EXPECT_NE records a missing widget as a test failure but still returns the null pointer to
    // the caller.
    W* widget = window_->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QComboBox* Combo(const char* name) const { return Find<QComboBox>(name); }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
  QString Text(const char* name) const {
    // Drop-downs are checked first because the field names used here refer either to an editable
    // combo or to a plain line edit.
    if (auto* combo = window_->findChild<QComboBox*>(QString::fromUtf8(name))) {
      return combo->currentText();
    }
    return Edit(name)->text();
  }
  void Type(const char* name, const QString& text) const {
    if (auto* combo = window_->findChild<QComboBox*>(QString::fromUtf8(name))) {
      // setEditText only changes the text and does not activate a row, so a tenant's unit is not
      // filled in; the payee test relies on this difference.
      combo->setEditText(text);
    } else {
      Edit(name)->setText(text);
    }
  }
  QStringList Rows(const char* name) const {
    QStringList rows;
    QComboBox* combo = Combo(name);
    for (int i = 0; i < combo->count(); ++i) rows << combo->itemText(i);
    return rows;
  }
  // Payee, date, amount, category, unit, memo as shown.
  QStringList Shown() const {
    return {Text("payeeCombo"),    Text("dateEdit"),  Text("amountEdit"),
            Text("categoryCombo"), Text("unitCombo"), Text("memoCombo")};
  }
  // The date is left alone; a missing memo or unit is typed as blank, clearing anything kept from
  // before.
  void Fill(const QString& payee, const QString& amount, const QString& category,
            const QString& memo = {}, const QString& unit = {}) const {
    Type("payeeCombo", payee);
    Type("amountEdit", amount);
    Type("categoryCombo", category);
    Type("memoCombo", memo);
    Type("unitCombo", unit);
  }
  std::string Record(int n) const {
    // Transaction n starts at byte (n − 1) × 153, so transaction 5 starts at byte 612.
    return tmp_.Read("Rent.Dat").substr(static_cast<std::size_t>(n - 1) * 153, 153);
  }
  QStringList Messages() const { return dialogs_.MessageTexts(); }

  QPointer<TransFrm> window_;
  int register_changes_ = 0;
};

TEST_F(TransFrmTest, OpensOnAnEmptyRegisterReadyForTransactionOne) {
  TransFrm& window = Open();
  // Opening on an empty directory gives the first transaction number, the income option, today's
  // date, the single default income row and the twelve memo rows.
  EXPECT_EQ(window.windowTitle(), "Tenvora");
  EXPECT_EQ(window.TransactionId(), 1);
  EXPECT_EQ(Find<QLabel>("transactionIdLabel")->text(), "1");
  EXPECT_TRUE(Find<QRadioButton>("incomeOption")->isChecked());
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "", "", "", ""}));
  EXPECT_EQ(Rows("categoryCombo"), QStringList{"Rents Received"});
  EXPECT_EQ(Rows("memoCombo").size(), 12);
  EXPECT_EQ(Find<QCalendarWidget>("calendar")->selectedDate(), QDate(2001, 3, 7));
  EXPECT_EQ(Find<QLabel>("refundNote")->text(), QString::fromUtf8(kRefundNote.data()));
  // A freshly prepared form counts as unchanged, so leaving it asks nothing.
  EXPECT_FALSE(window.HasUnsavedChanges());
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(main_.isVisible());
  EXPECT_EQ(window.Summary().last_rent_payment_date, "None On Record");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(tmp_.Read("IncList.Dat"), "");  // the drop-down offers Rents Received by itself
}

// UnitLink.Dat is removed while the register still holds three records, which forces a rebuild.
TEST_F(TransFrmTest, OpeningFillsUnitsPayeesAndRebuildsLostUnitLinks) {
  WriteRegister();
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  tmp_.Write("RentUnit.Dat", UnitLine("12B") + UnitLine("7") + UnitLine("3A"));
  tmp_.Write("RentInfo.Dat", TenantLine("12B", "Zoe Park") + TenantLine("7", "Bob Ray"));
  tmp_.Write("Payee.Dat", Quoted({"Ace Plumbing", "Zoe Park"}));
  TransFrm& window = Open();
  // The rebuild writes one blank 35-byte slot for each record, 3 × 35 = 105 spaces, without trying
  // to recover the units.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), std::string(105, ' '));
  EXPECT_EQ(Rows("unitCombo"), (QStringList{"12B", "7", "3A"}));  // file order
  // Payee rows join the names in Payee.Dat with the tenant names from RentInfo.Dat and are sorted,
  // while unit rows keep RentUnit.Dat's order.
  EXPECT_EQ(Rows("payeeCombo"), (QStringList{"Ace Plumbing", "Bob Ray", "Zoe Park"}));
  EXPECT_EQ(window.TransactionId(), 4);
  // Only transaction 1 is income, so the summary counts its 45000 cents; the expense and the
  // deposit are left out.
  EXPECT_EQ(window.Summary().income, Money::FromCents(45000));
}

TEST_F(TransFrmTest, SavingTheFirstTransactionWritesEveryFileAndMovesOn) {
  TransFrm& window = Open();
  // All five fields are typed; the date keeps today's value filled in by opening.
  Fill("J. Doe", "450", "Rents Received", "March Payment", "12B");
  EXPECT_TRUE(window.HasUnsavedChanges());
  Click("saveButton");

  EXPECT_TRUE(Messages().isEmpty());
  // The amount "450" becomes 4500000 ten-thousandths, and the date is stored in its slash form.
  EXPECT_EQ(tmp_.Read("Rent.Dat"),
            RecordBytes("J. Doe", "I", "03/07/2001", 4500000, "March Payment", "Rents Received"));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("12B", 35));
  // The count file is rewritten as a number followed by CRLF, matching the form WriteRegister
  // uses.
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");
  EXPECT_EQ(tmp_.Read("IncList.Dat"), Quoted({"Rents Received"}));
  EXPECT_EQ(tmp_.Read("Payee.Dat"), Quoted({"J. Doe"}));
  // Ready for the next one: same type and unit, today's date, amount 0.
  EXPECT_EQ(window.TransactionId(), 2);
  // After the save the form resets: payee, category and memo are emptied, the amount shows "0",
  // and the unit 12B is kept for the next entry.
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "0", "", "12B", ""}));
  EXPECT_TRUE(Find<QRadioButton>("incomeOption")->isChecked());
  EXPECT_EQ(Rows("payeeCombo"), QStringList{"J. Doe"});
  EXPECT_FALSE(window.HasUnsavedChanges());
  EXPECT_EQ(window.Summary().income, Money::FromCents(45000));
  EXPECT_EQ(window.Summary().last_rent_payment_date, "03/07/2001");
  EXPECT_EQ(register_changes_, 1);
}

// A save brings the kept summary figures up to date from its own record: it reads Rent.Dat
// no more than storing the record does, plus the record itself, however long the register.
TEST_F(TransFrmTest, SavingReadsItsOwnRecordNotTheRegister) {
  std::string rent;
  // Three pieces' worth of records, so reading the whole register would cost clearly more reads
  // than a single store.
  const int count = 3 * kRegisterPieceRecords;
  for (int n = 1; n <= count; ++n) {
    rent += RecordBytes("J. Doe", n % 2 ? "I" : "E", "03/01/2001", 10000, "", "Rents Received");
  }
  tmp_.Write("Rent.Dat", rent);
  tmp_.Write("Rent.IDX", std::to_string(count) + "\r\n");
  // Static so that the captureless lambda, which the hook needs, can still update it.
  static int reads;
  // The hook only counts reads of Rent.Dat; returning 0 injects no fault.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    if (call == IoCall::kRead && path.filename() == "Rent.Dat") ++reads;
    return 0;
  });
  reads = 0;
  TransactionRecord record{"J. Doe", "I", "03/07/2001", Money::FromCents(100), "", "Repairs"};
  // A direct store of the next record measures how many register reads a plain store takes.
  ASSERT_TRUE(StoreTransaction(Dir(), count + 1, record, ""));
  const int store_reads = reads;

  TransFrm& window = Open();
  EXPECT_EQ(window.Summary(), ReadSummaryFigures(Dir()));  // summed once: known from here on
  Fill("J. Doe", "450", "Rents Received", "March Payment");
  // The count is reset here so that opening, which sums the whole register, is left out of the
  // save's total.
  reads = 0;
  Click("saveButton");
  const int save_reads = reads;
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(Messages().isEmpty());
  // The window's save may read only its own record on top of what a plain store reads.
  EXPECT_LE(save_reads, store_reads + 1);
  EXPECT_EQ(window.Summary(), ReadSummaryFigures(Dir()));
  EXPECT_EQ(window.Summary().last_rent_payment_date, "03/07/2001");
  // The count covers the directly stored record and the one saved through the window, two more
  // than the records written at the start.
  EXPECT_EQ(window.Summary().transaction_count, count + 2);
}

TEST_F(TransFrmTest, SaveWithAFieldMissingWritesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"payeeCombo", "You must enter a Payee"},
      {"amountEdit", "You must enter an Amount"},
      {"dateEdit", "You must enter a Date"},
      {"categoryCombo", "You must enter a Category"},
  };
  Open();
  // Each pass refills every field and then blanks one, so only that field's message can appear.
  for (const auto& [field, message] : cases) {
    dialogs_.ClearLog();
    Fill("J. Doe", "450", "Rents Received");
    // The date is typed again because the previous pass may have blanked it.
    Type("dateEdit", "03/07/2001");
    Type(field, "");
    Click("saveButton");
    EXPECT_EQ(Messages(), QStringList{message});
    EXPECT_EQ(dialogs_.Log().front().title, "Tenvora");
    EXPECT_EQ(tmp_.Read("Rent.Dat"), "");
    // The empty register's count file reads "0" and stays that way, and the transaction number
    // stays at 1.
    EXPECT_EQ(tmp_.Read("Rent.IDX"), "0\r\n");
    EXPECT_EQ(tmp_.Read("Payee.Dat"), "");
    EXPECT_EQ(window_->TransactionId(), 1);
  }
  EXPECT_EQ(register_changes_, 0);
}

TEST_F(TransFrmTest, ATextFieldIsCutAndAnAmountIsItsLeadingNumber) {
  Open();
  // The payee is 40 characters, so the save keeps only the first 35.
  const QString payee = "Forty Character Payee Name For Testing!!";  // 40 characters
  // "12.34567 dollars" keeps its leading number, 12.34567, which is stored rounded to 123457
  // ten-thousandths.
  Fill(payee, "12.34567 dollars", "Repairs");
  Click("expenseOption");
  // Choosing a type empties the category, so it is typed again after the option is clicked.
  Type("categoryCombo", "Repairs");
  // Free text in the date is stored as typed, with no check that it is a date.
  Type("dateEdit", "sometime in March");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("Rent.Dat"), RecordBytes(payee.left(35).toStdString(), "E",
                                               "sometime in March", 123457, "", "Repairs"));
  // An empty unit still writes its 35-byte slot of spaces, keeping the links in step with the
  // records.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("", 35));
}

TEST_F(TransFrmTest, AnAmountTooLargeForTheRegisterIsRefusedAtSave) {
  TransFrm& window = Open();
  // 1e30 is a readable number but lies far outside the register's range.
  Fill("J. Doe", "1e30", "Rents Received");
  Click("saveButton");
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages().front().text, QString::fromUtf8(kAmountTooLarge.data()));
  EXPECT_EQ(dialogs_.Messages().front().icon, MsgIcon::kExclamation);
  EXPECT_EQ(tmp_.Read("Rent.Dat"), "");
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "0\r\n");
  EXPECT_EQ(window.TransactionId(), 1);
  // The typed text stays on screen and the form stays unsaved, so the user can correct the amount
  // and save again.
  EXPECT_EQ(Text("amountEdit"), "1e30");
  EXPECT_TRUE(window.HasUnsavedChanges());
}

TEST_F(TransFrmTest, NewExpenseCategoryJoinsTheExpenseList) {
  Open();
  Click("expenseOption");
  // The expense option loads fourteen default rows.
  EXPECT_EQ(Rows("categoryCombo").size(), 14);
  Fill("Snow Co", "80", "Snow Removal");
  Click("saveButton");
  // The new category is added after the fourteen defaults, in the order the file was written, not
  // sorted.
  EXPECT_EQ(tmp_.Read("ExpList.Dat"),
            Quoted({"Advertising", "Auto and Travel", "Cleaning and Maintenance", "Commissions",
                    "Insurance", "Legal and Prof. Fees", "Management Fees", "Mortgage Interest",
                    "Other Interest", "Repairs", "Supplies", "Utilities", "Taxes", "Mortgage",
                    "Snow Removal"}));
  // 35 + 5 + 20 + 8 + 50 = 118 is the offset of the 35-byte category field.
  EXPECT_EQ(Record(1).substr(118), Pad("Snow Removal", 35));
  // The rows shown no longer match a list file until the type is chosen again.
  EXPECT_TRUE(Rows("categoryCombo").isEmpty());
}

TEST_F(TransFrmTest, DepositPutsItsCategoryAndANewOneGoesToTheExpenseList) {
  Open();
  Click("depositOption");
  // The deposit option loads its two rows from DepList.Dat and puts "Deposit" in the category at
  // once.
  EXPECT_EQ(Text("categoryCombo"), "Deposit");
  EXPECT_EQ(Rows("categoryCombo"), (QStringList{"Deposit", "Deposit Refund"}));
  EXPECT_EQ(tmp_.Read("DepList.Dat"), "Deposit\r\nDeposit Refund\r\n");
  Fill("Ann Lee", "-150", "Deposit");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("Rent.Dat"),
            RecordBytes("Ann Lee", "D", "03/07/2001", -1500000, "", "Deposit"));
  // A deposit's category is added to the expense list, and the deposit list is left as it was.
  EXPECT_EQ(tmp_.Read("ExpList.Dat"),
            tmp_.Read("ExpList.Dat").substr(0, 0) +
                Quoted({"Advertising", "Auto and Travel", "Cleaning and Maintenance", "Commissions",
                        "Insurance", "Legal and Prof. Fees", "Management Fees", "Mortgage Interest",
                        "Other Interest", "Repairs", "Supplies", "Utilities", "Taxes", "Mortgage",
                        "Deposit"}));
  EXPECT_EQ(tmp_.Read("DepList.Dat"), "Deposit\r\nDeposit Refund\r\n");

  // Back to Income: the deposit rows stay out of the income list.
  Click("incomeOption");
  // Switching type empties the category that the deposit option had filled in.
  EXPECT_EQ(Text("categoryCombo"), "");
  Fill("J. Doe", "10", "Late Fee");
  Click("saveButton");
  // The income list gains only the new category typed for this save.
  EXPECT_EQ(tmp_.Read("IncList.Dat"), Quoted({"Late Fee"}));
}

TEST_F(TransFrmTest, TypeOptionsLoadTheirListsAndEmptyTheCategory) {
  Open();
  Type("categoryCombo", "Something");
  Click("creditOption");
  // Choosing the credit option writes its one-row list file unquoted and empties whatever category
  // had been typed.
  EXPECT_EQ(tmp_.Read("CreditList.Dat"), "Credit\r\n");
  EXPECT_EQ(Rows("categoryCombo"), QStringList{"Credit"});
  EXPECT_EQ(Text("categoryCombo"), "");
  Click("feeOption");
  EXPECT_EQ(Rows("categoryCombo"), QStringList{"Fee"});
  Click("expenseOption");
  EXPECT_EQ(Rows("categoryCombo").first(), "Advertising");
  // The expense rows are shown sorted, so "Utilities" comes last even though the file puts "Taxes"
  // and "Mortgage" after it.
  EXPECT_EQ(Rows("categoryCombo").last(), "Utilities");  // sorted, not in file order
  EXPECT_TRUE(Messages().isEmpty());

  // A list that cannot be read at all: the fifth failure is told.
  std::filesystem::remove(tmp_ / "FeeList.Dat");
  // A directory with the list's name cannot be read as a file.
  std::filesystem::create_directory(tmp_ / "FeeList.Dat");
  Click("feeOption");
  EXPECT_EQ(Messages(), QStringList{"There was a problem with your fee category file"});
  // After the failure the drop-down has no rows at all.
  EXPECT_TRUE(Rows("categoryCombo").isEmpty());
}

TEST_F(TransFrmTest, RecallShowsTheTransactionAndSwitchesItsType) {
  WriteRegister();
  TransFrm& window = Open();
  // The prompt answer is queued before the click because the prompt is modal.
  dialogs_.PushPrompt("2");
  Click("recallButton");
  EXPECT_EQ(dialogs_.Log().front().kind, "prompt");
  EXPECT_EQ(dialogs_.Log().front().text, "Enter the Transaction to Recall.");
  EXPECT_EQ(dialogs_.Log().front().title, "Tenvora");
  // The recall prompt has no default text.
  EXPECT_EQ(dialogs_.Log().front().default_text, "");
  EXPECT_EQ(window.TransactionId(), 2);
  EXPECT_TRUE(Find<QRadioButton>("expenseOption")->isChecked());
  EXPECT_EQ(Rows("categoryCombo").size(), 14);
  // The recalled expense shows its stored date form, an amount of "125", its blank unit and its
  // memo.
  EXPECT_EQ(Shown(), (QStringList{"Ace Plumbing", "3/2/2001", "125", "Repairs", "", "Faucet"}));
  // A recalled transaction matches what is stored, so it is not offered for saving.
  EXPECT_FALSE(window.HasUnsavedChanges());

  // A deposit shows its stored category, not the option's "Deposit".
  dialogs_.PushPrompt("3");
  Click("recallButton");
  EXPECT_TRUE(Find<QRadioButton>("depositOption")->isChecked());
  // The deposit's unit 7 comes from the third link slot.
  EXPECT_EQ(Shown(), (QStringList{"Ann Lee", "03-03-2001", "-150", "Deposit Refund", "7", ""}));
}

TEST_F(TransFrmTest, RecallAnswersThatShowNothing) {
  WriteRegister();
  const std::pair<std::optional<QString>, QStringList> cases[] = {
      {std::nullopt, {}},
      {QString("0"), {}},
      {QString("rent"), {}},
      {QString("4"), {"Invalid Transaction ID. Please Retry."}},
      {QString("-2"), {"Invalid Transaction ID. Please Retry."}},
      {QString("123456789012"), {"Invalid Transaction ID. Please Retry."}},
  };
  TransFrm& window = Open();
  // Typing on the new transaction makes every recall below ask about saving first.
  Fill("Typed", "1", "Kept");
  for (const auto& [answer, messages] : cases) {
    dialogs_.ClearLog();
    // Answering No keeps the typed text on screen without saving it, because the recall that
    // follows shows nothing.
    dialogs_.PushAnswer(MsgAnswer::kNo);  // keep the typed fields unsaved
    dialogs_.PushPrompt(answer);
    Click("recallButton");
    EXPECT_EQ(Messages(), QStringList{"Do you wish to save the changes?"} + messages);
    // None of these answers leaves the new transaction 4 or clears what was typed.
    EXPECT_EQ(window.TransactionId(), 4);
    EXPECT_EQ(Text("payeeCombo"), "Typed");
  }
  // The count of 3 shows that No saved nothing.
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "3\r\n");
}

TEST_F(TransFrmTest, PreviousAndNextWalkTheRegisterAndBeepAtItsEnds) {
  WriteRegister();
  TransFrm& window = Open();
  // Next on the new transaction has nowhere to go, so it beeps and stays put.
  Click("nextButton");  // already on the new transaction
  EXPECT_EQ(dialogs_.Beeps(), 1);
  EXPECT_EQ(window.TransactionId(), 4);

  Click("previousButton");
  EXPECT_EQ(window.TransactionId(), 3);
  EXPECT_EQ(Text("payeeCombo"), "Ann Lee");
  Click("previousButton");
  Click("previousButton");
  EXPECT_EQ(window.TransactionId(), 1);
  EXPECT_EQ(Shown(),
            (QStringList{"J. Doe", "03/01/2001", "450", "Rents Received", "12B", "March Payment"}));
  EXPECT_TRUE(Find<QRadioButton>("incomeOption")->isChecked());
  // Previous on transaction 1 beeps and stays put.
  Click("previousButton");
  EXPECT_EQ(dialogs_.Beeps(), 2);
  EXPECT_EQ(window.TransactionId(), 1);

  Click("nextButton");
  Click("nextButton");
  Click("nextButton");  // past the last: the empty new transaction
  EXPECT_EQ(window.TransactionId(), 4);
  // Moving past the last stored transaction prepares a fresh new one with an amount of "0" and
  // nothing to save.
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "0", "", "", ""}));
  EXPECT_FALSE(window.HasUnsavedChanges());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TransFrmTest, UnsavedChangesAreOfferedForSavingBeforeLeavingTheTransaction) {
  WriteRegister();
  TransFrm& window = Open();
  dialogs_.PushPrompt("2");
  Click("recallButton");
  Type("amountEdit", "130");
  ASSERT_TRUE(window.HasUnsavedChanges());

  // No: the change is dropped.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  Click("previousButton");
  // Exactly one question is shown, with the buttons, title and icon checked next.
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const ScriptedDialogs::Shown asked = dialogs_.Messages().front();
  EXPECT_EQ(asked.text, "Do you wish to save the changes?");
  EXPECT_EQ(asked.title, "Save Changes");
  EXPECT_EQ(asked.buttons, MsgButtons::kYesNoOrBack);
  EXPECT_EQ(asked.icon, MsgIcon::kStop);
  // No discards the edit and Previous carries on to transaction 1.
  EXPECT_EQ(window.TransactionId(), 1);
  // Record 2 still holds its original 125.
  EXPECT_EQ(Record(2), RecordBytes("Ace Plumbing", "E", "3/2/2001", 1250000, "Faucet", "Repairs"));

  // Yes: saved first, then the command goes on from where Save left the window.
  Click("nextButton");
  Type("amountEdit", "130");
  dialogs_.ClearLog();
  dialogs_.PushAnswer(MsgAnswer::kYes);
  Click("previousButton");
  EXPECT_EQ(Messages(), QStringList{"Do you wish to save the changes?"});
  // Yes rewrites record 2 with 130, that is 1300000 ten-thousandths, in place.
  EXPECT_EQ(Record(2), RecordBytes("Ace Plumbing", "E", "3/2/2001", 1300000, "Faucet", "Repairs"));
  // Rewriting an existing transaction leaves the count at 3.
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "3\r\n");
  EXPECT_EQ(window.TransactionId(), 3);  // the save moved to 4, Previous to 3
  EXPECT_EQ(Text("payeeCombo"), "Ann Lee");
}

// Escape on the save question (a Cancel the box never shows) goes back to the window: every
// command that asks stops with the typed transaction on screen, unsaved and still unsaved.
TEST_F(TransFrmTest, EscapeOnTheSaveQuestionKeepsTheTypedTransaction) {
  WriteRegister();
  TransFrm& window = Open();
  const std::string register_before = tmp_.Read("Rent.Dat");
  Fill("Bo Chen", "75", "Rents Received", "Late fee");
  const QStringList typed = Shown();
  const int32_t number = window.TransactionId();
  // Each command that offers to save is tried in turn, with the same typed transaction on screen.
  for (const char* command : {"newButton", "recallButton", "previousButton", "mainMenuButton"}) {
    dialogs_.ClearLog();
    dialogs_.PushAnswer(MsgAnswer::kCancel);
    Click(command);
    // Only the question appears, and nothing from the command runs after it.
    EXPECT_EQ(Messages(), QStringList{"Do you wish to save the changes?"}) << command;
    EXPECT_EQ(Shown(), typed) << command;
    EXPECT_EQ(window.TransactionId(), number) << command;
    EXPECT_TRUE(window.HasUnsavedChanges()) << command;
    EXPECT_TRUE(window.isVisible()) << command;
  }
  EXPECT_EQ(tmp_.Read("Rent.Dat"), register_before);
  // Escape in the window itself asks the same question first.
  window.activateWindow();
  // The window must be active for a key click to reach it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  dialogs_.ClearLog();
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  QTest::keyClick(Combo("payeeCombo"), Qt::Key_Escape);
  EXPECT_EQ(Messages(), QStringList{"Do you wish to save the changes?"});
  EXPECT_TRUE(window.isVisible());
  // Answering No lets Escape go ahead, and the window is hidden.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  QTest::keyClick(Combo("payeeCombo"), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// Typing starts in Payee; Tab runs the type, the fields in the form's order, the commands.
TEST_F(TransFrmTest, TheCursorStartsInPayeeAndTabRunsTypeFieldsThenCommands) {
  TransFrm& window = Open();
  window.activateWindow();
  // Focus only settles once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus == Combo("payeeCombo") || focus == Combo("payeeCombo")->lineEdit())
      << (focus ? focus->objectName().toStdString() : "none");
  // The walk starts at the income option, the first stop in the order.
  Find<QWidget>("incomeOption")->setFocus();
  QStringList order;
  // Eight Tab presses cover the type, the six fields and the first command button.
  for (int i = 0; i < 8; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // An editable drop-down's focus is in its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget())) focus = combo;
    order << focus->objectName();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(order, (QStringList{"incomeOption", "payeeCombo", "dateEdit", "amountEdit",
                                "categoryCombo", "unitCombo", "memoCombo", "saveButton"}));
}

TEST_F(TransFrmTest, NextAfterSavingOnTheLastMovesToAnEmptyNewTransaction) {
  WriteRegister();
  TransFrm& window = Open();
  dialogs_.PushPrompt("3");
  Click("recallButton");
  // Only the memo changes on the recalled last transaction.
  Type("memoCombo", "Refund");
  dialogs_.PushAnswer(MsgAnswer::kYes);
  // Yes saves before moving, and Save has already prepared the new transaction, so Next does not
  // beep.
  Click("nextButton");
  EXPECT_EQ(Record(3),
            RecordBytes("Ann Lee", "D", "03-03-2001", -1500000, "Refund", "Deposit Refund"));
  EXPECT_EQ(window.TransactionId(), 4);
  // This route leaves the amount empty, unlike an explicit Save which shows "0", and the unit 7 is
  // carried forward.
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "", "", "7", ""}));
  EXPECT_EQ(dialogs_.Beeps(), 0);
}

TEST_F(TransFrmTest, SavingNumberFiveOfNineRewritesOnlyThatRecord) {
  std::string rent;
  std::string links;
  // Nine expense records, each with its own date, amount, memo and unit, so any misplaced write
  // shows up.
  for (int n = 1; n <= 9; ++n) {
    rent += RecordBytes("Payee " + std::to_string(n), "E", "03/0" + std::to_string(n) + "/2001",
                        n * 10000, "Memo " + std::to_string(n), "Repairs");
    links += Pad("U" + std::to_string(n), 35);
  }
  tmp_.Write("Rent.Dat", rent);
  tmp_.Write("UnitLink.Dat", links);
  tmp_.Write("Rent.IDX", "9\r\n");
  TransFrm& window = Open();
  dialogs_.PushPrompt("5");
  Click("recallButton");
  Type("payeeCombo", "Corrected");
  Type("unitCombo", "U9");
  Click("saveButton");

  const std::string five = RecordBytes("Corrected", "E", "03/05/2001", 50000, "Memo 5", "Repairs");
  // Only bytes 612 to 764, record 5, differ from the register as written.
  EXPECT_EQ(tmp_.Read("Rent.Dat"), rent.substr(0, 4 * 153) + five + rent.substr(5 * 153));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"),
            links.substr(0, 4 * 35) + Pad("U9", 35) + links.substr(5 * 35));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "9\r\n");
  // Ready for a new transaction, as after saving a new one: the type and unit kept.
  EXPECT_EQ(window.TransactionId(), 10);
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "0", "", "U9", ""}));
  EXPECT_TRUE(Find<QRadioButton>("expenseOption")->isChecked());
  EXPECT_FALSE(window.HasUnsavedChanges());

  // Typing a payee and saving stores a new transaction, not a copy of another one.
  Fill("New Payee", "12", "Supplies");
  Click("saveButton");
  // The count rises to 10 only when a new transaction is stored.
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "10\r\n");
  EXPECT_EQ(Record(10), RecordBytes("New Payee", "E", "03/07/2001", 120000, "", "Supplies"));
  // The first nine records, including the corrected fifth, are untouched by the append.
  EXPECT_EQ(tmp_.Read("Rent.Dat").substr(0, 9 * 153),
            rent.substr(0, 4 * 153) + five + rent.substr(5 * 153));
  EXPECT_EQ(window.TransactionId(), 11);
}

TEST_F(TransFrmTest, VoidingKeepsTheNumberAndShowsTheVoidedRecord) {
  WriteRegister();
  TransFrm& window = Open();
  dialogs_.PushPrompt("1");
  Click("recallButton");

  dialogs_.PushAnswer(MsgAnswer::kNo);
  // Answering No leaves the stored record exactly as it was.
  Click("deleteButton");
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages().front().text, "Are you sure you wish to void this transaction?");
  EXPECT_EQ(dialogs_.Messages().front().title, "");
  EXPECT_EQ(dialogs_.Messages().front().buttons, MsgButtons::kYesNo);
  EXPECT_EQ(dialogs_.Messages().front().icon, MsgIcon::kStop);
  EXPECT_EQ(Record(1),
            RecordBytes("J. Doe", "I", "03/01/2001", 4500000, "March Payment", "Rents Received"));

  dialogs_.PushAnswer(MsgAnswer::kYes);
  Click("deleteButton");
  // Voiding prefixes the payee, sets the amount to 0, and adds the old amount in currency form to
  // the memo; the type, date and category are kept.
  EXPECT_EQ(Record(1), RecordBytes("VOIDED : J. Doe", "I", "03/01/2001", 0,
                                   "March Payment - VOIDED : $450.00", "Rents Received"));
  // The link slot and the count are unchanged, so the voided transaction keeps its number.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat").substr(0, 35), Pad("12B", 35));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "3\r\n");
  // The voided fields stay on screen, while the number moves on to the new transaction 4.
  EXPECT_EQ(Shown(), (QStringList{"VOIDED : J. Doe", "03/01/2001", "0", "Rents Received", "12B",
                                  "March Payment - VOIDED : $450.00"}));
  EXPECT_EQ(window.TransactionId(), 4);
  EXPECT_FALSE(window.HasUnsavedChanges());
  // Record 1 was the only income, so after voiding it the income summary is zero.
  EXPECT_EQ(window.Summary().income, Money());
  EXPECT_EQ(register_changes_, 1);
}

TEST_F(TransFrmTest, ClearEmptiesTheTypedPartsOnYes) {
  WriteRegister();
  TransFrm& window = Open();
  dialogs_.PushPrompt("1");
  Click("recallButton");
  Type("memoCombo", "Edited");

  dialogs_.PushAnswer(MsgAnswer::kNo);
  // With No, the edited memo stays and the form is still offered for saving.
  Click("clearButton");
  const ScriptedDialogs::Shown asked = dialogs_.Messages().front();
  EXPECT_EQ(asked.text, "Are you sure you wish to clear the data from this transaction?");
  EXPECT_EQ(asked.title, "Clear Data?");
  EXPECT_EQ(asked.buttons, MsgButtons::kYesNo);
  EXPECT_EQ(asked.icon, MsgIcon::kQuestion);
  EXPECT_EQ(Text("memoCombo"), "Edited");
  EXPECT_TRUE(window.HasUnsavedChanges());  // kept on screen, so still offered for saving

  dialogs_.PushAnswer(MsgAnswer::kYes);
  Click("clearButton");
  // Yes empties payee, amount, category and memo but keeps the date, the unit and the transaction
  // number.
  EXPECT_EQ(Shown(), (QStringList{"", "03/01/2001", "", "", "12B", ""}));
  EXPECT_EQ(window.TransactionId(), 1);
  EXPECT_FALSE(window.HasUnsavedChanges());
}

TEST_F(TransFrmTest, RepeatPreviousCopiesTheTransactionBeforeAsUnsavedChanges) {
  WriteRegister();
  TransFrm& window = Open();
  // On the new transaction, Repeat copies the last stored one, transaction 3, including its
  // deposit type.
  Click("repeatButton");
  EXPECT_EQ(window.TransactionId(), 4);
  EXPECT_TRUE(Find<QRadioButton>("depositOption")->isChecked());
  EXPECT_EQ(Shown(), (QStringList{"Ann Lee", "03-03-2001", "-150", "Deposit Refund", "7", ""}));
  EXPECT_TRUE(window.HasUnsavedChanges());
  Click("saveButton");
  // Saving the copy stores a record identical to the third and appends unit 7 to the links at
  // offset 3 × 35.
  EXPECT_EQ(Record(4), Record(3));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat").substr(3 * 35), Pad("7", 35));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "4\r\n");

  // On the first transaction there is nothing to copy.
  dialogs_.PushPrompt("1");
  Click("recallButton");
  const QStringList before = Shown();
  // Transaction 1 has nothing before it, so Repeat beeps and changes nothing.
  Click("repeatButton");
  EXPECT_EQ(dialogs_.Beeps(), 1);
  EXPECT_EQ(Shown(), before);
  EXPECT_FALSE(window.HasUnsavedChanges());
}

TEST_F(TransFrmTest, NewEmptiesTheFieldsAndDatesThemWithDashes) {
  WriteRegister();
  TransFrm& window = Open();
  dialogs_.PushPrompt("1");
  Click("recallButton");
  Click("newButton");
  EXPECT_EQ(window.TransactionId(), 4);
  // New empties every field, including the unit, and writes the date with dashes.
  EXPECT_EQ(Shown(), (QStringList{"", "03-07-2001", "", "", "", ""}));
  EXPECT_TRUE(Messages().isEmpty());  // nothing had changed

  // Yes goes on whatever the save makes of it.
  Type("amountEdit", "5");
  dialogs_.PushAnswer(MsgAnswer::kYes);
  Click("newButton");
  EXPECT_EQ(Messages(),
            (QStringList{"Do you wish to save the changes?", "You must enter a Payee"}));
  // New goes ahead after the failed save and clears the amount anyway; the count stays 3.
  EXPECT_EQ(Text("amountEdit"), "");
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "3\r\n");
}

TEST_F(TransFrmTest, NextOnTheNewTransactionKeepsWhatWasTypedUnsaved) {
  TransFrm& window = Open();
  Fill("J. Doe", "450", "Rents Received");
  // Next beeps on the new transaction and the typed fields remain unsaved.
  Click("nextButton");
  EXPECT_EQ(dialogs_.Beeps(), 1);
  EXPECT_TRUE(window.HasUnsavedChanges());
  dialogs_.PushAnswer(MsgAnswer::kYes);
  // Yes from the main menu stores the fields as transaction 1, with today's date and a blank memo.
  Click("mainMenuButton");
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");
  EXPECT_EQ(Record(1), RecordBytes("J. Doe", "I", "03/07/2001", 4500000, "", "Rents Received"));
}

TEST_F(TransFrmTest, ARegisterThatCannotBeWrittenKeepsTheFieldsAndSaysSo) {
  std::filesystem::remove(tmp_ / "Rent.Dat");
  // A directory in place of Rent.Dat makes the store fail.
  std::filesystem::create_directory(tmp_ / "Rent.Dat");
  TransFrm& window = Open();
  Fill("J. Doe", "450", "Rents Received");
  Click("saveButton");
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_TRUE(Messages().front().startsWith("Transaction 1 could not be saved: "));
  EXPECT_EQ(dialogs_.Messages().front().icon, MsgIcon::kExclamation);
  // The failed save leaves the count at 0, the number at 1 and the typed fields on screen, and
  // sends no RegisterChanged.
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "0\r\n");
  EXPECT_EQ(window.TransactionId(), 1);
  EXPECT_EQ(Text("payeeCombo"), "J. Doe");
  EXPECT_TRUE(window.HasUnsavedChanges());
  EXPECT_EQ(register_changes_, 0);
}

// A store that could neither be finished nor taken back waits in the register's journal and
// is finished at the next read: it is told as saved with the warning, never as failed, so
// the user does not enter it twice.
TEST_F(TransFrmTest, AStoreLeftToItsJournalIsToldAsSavedWithTheWarning) {
  TransFrm& window = Open();
  Fill("J. Doe", "450", "Rents Received");
  // Only syncs of Rent.Dat fail, with EIO, so the write itself goes through but cannot be
  // confirmed.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kSync && path.filename() == "Rent.Dat" ? EIO : 0;
  });
  Click("saveButton");
  // The hook is removed straight after the click so the checks below read normally.
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_TRUE(
      Messages().front().startsWith("Saved, but the system could not confirm it reached the disk"))
      << Messages().front().toStdString();
  EXPECT_FALSE(window.HasUnsavedChanges());
  EXPECT_EQ(window.TransactionId(), 2);
  EXPECT_EQ(Record(1), RecordBytes("J. Doe", "I", "03/07/2001", 4500000, "", "Rents Received"));
  // Reading the summary figures is the read that finishes the journal.
  EXPECT_EQ(window.Summary(), ReadSummaryFigures(Dir()));
  EXPECT_FALSE(tmp_.Exists("Rent.Jnl"));  // finished by that read
}

TEST_F(TransFrmTest, AmountIsRewrittenWhenFocusLeavesIt) {
  Open();
  QLineEdit* amount = Edit("amountEdit");
  amount->setText("12.5");
  // A focus change toward another window leaves the text alone.
  QFocusEvent popup(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(amount, &popup);  // a message box takes focus only for a moment
  EXPECT_EQ(amount->text(), "12.5");
  QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(amount, &tab);
  // Leaving by Tab rewrites the amount with two decimals.
  EXPECT_EQ(amount->text(), "12.50");
  amount->setText("lots");
  QApplication::sendEvent(amount, &tab);
  // Text with no leading number becomes 0.00.
  EXPECT_EQ(amount->text(), "0.00");
}

TEST_F(TransFrmTest, ChoosingATenantAsPayeeFillsTheUnit) {
  tmp_.Write("RentInfo.Dat", TenantLine("12B", "Zoe Park") + TenantLine("7", "Bob Ray"));
  Open();
  QComboBox* payee = Combo("payeeCombo");
  ASSERT_EQ(Rows("payeeCombo"), (QStringList{"Bob Ray", "Zoe Park"}));
  // Row 0 is Bob Ray; Down moves the current row to Zoe Park as a choice.
  payee->setCurrentIndex(0);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(payee, &down);
  EXPECT_EQ(payee->currentText(), "Zoe Park");
  // Choosing a tenant fills in that tenant's unit from RentInfo.Dat.
  EXPECT_EQ(Text("unitCombo"), "12B");

  // Typing a name is no choice; a name of no tenant leaves the unit alone.
  Type("payeeCombo", "Bob Ray");
  EXPECT_EQ(Text("unitCombo"), "12B");
  // Activating a name that belongs to no tenant leaves the unit as it was.
  emit payee->textActivated("Ace Plumbing");
  EXPECT_EQ(Text("unitCombo"), "12B");
}

TEST_F(TransFrmTest, CalendarDayGoesIntoTheDateField) {
  TransFrm& window = Open();
  emit Find<QCalendarWidget>("calendar")->clicked(QDate(2001, 3, 17));
  // The calendar's form has no zero padding.
  EXPECT_EQ(Text("dateEdit"), "3/17/2001");
  EXPECT_TRUE(window.HasUnsavedChanges());
}

TEST_F(TransFrmTest, QuoteBecomesAnApostropheAndEnterMovesOn) {
  Open();
  QLineEdit* date = Edit("dateEdit");
  date->clear();
  // A double quote typed into a field comes out as an apostrophe, and the user is told why.
  QKeyEvent quote(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::NoModifier, "\"");
  QApplication::sendEvent(date, &quote);
  EXPECT_EQ(date->text(), "'");
  EXPECT_EQ(Messages(), QStringList{kQuoteMessage});

  date->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  // Return moves focus to the next field in the form's order and does not change the text.
  QApplication::sendEvent(date, &enter);
  EXPECT_EQ(window_->focusWidget(), Edit("amountEdit"));
  EXPECT_EQ(date->text(), "'");
}

TEST_F(TransFrmTest, RefundNoteFollowsThePointerOverTheTypeOptions) {
  Open();
  QLabel* note = Find<QLabel>("refundNote");
  auto enter = [](QWidget* widget, QPoint at = {1, 1}) {
    QEnterEvent event(at, widget->mapToGlobal(at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
  };
  // The deposit option shows the note, and expense, credit and fee hide it. Income leaves it as it
  // was: shown after deposit, hidden after credit.
  const std::pair<const char*, bool> steps[] = {
      {"expenseOption", false}, {"depositOption", true}, {"incomeOption", true},
      {"creditOption", false},  {"incomeOption", false}, {"depositOption", true},
      {"feeOption", false},
  };
  // The calendar stays where it is while the note hides and shows.
  auto* calendar = Find<QCalendarWidget>("calendar");
  const QRect calendar_at = calendar->geometry();
  for (const auto& [option, visible] : steps) {
    enter(Find<QWidget>(option));
    QApplication::processEvents();
    EXPECT_EQ(note->isVisible(), visible) << option;
    EXPECT_EQ(calendar->geometry(), calendar_at) << option;
  }
  enter(Find<QWidget>("depositOption"));
  // The point lies in the frame but outside every option, and entering there hides the note.
  enter(Find<QWidget>("typeFrame"), QPoint(2, 2));  // the frame itself, beside the options
  EXPECT_FALSE(note->isVisible());
}

// Fields show the start of a stored text, hold their usual contents whole, and the
// drop-downs open as wide as their longest row.
TEST_F(TransFrmTest, FieldsShowTheirTextFromTheStartAndWideEnough) {
  tmp_.Write("ExpList.Dat", Quoted({"Repairs", "Cleaning and Maintenance of the Common Areas"}));
  // The payee fills its full 35 characters, the memo its full 50, and 125000000 ten-thousandths
  // shows as "12500".
  tmp_.Write("Rent.Dat",
             RecordBytes("A Payee With A Long Name Of 35 Chr", "E", "12/31/2025", 125000000,
                         "Replaced kitchen faucet and cleaned carpets, A-101",
                         "Cleaning and Maintenance"));
  tmp_.Write("UnitLink.Dat", Pad("A101", 35));
  tmp_.Write("Rent.IDX", "1\r\n");
  TransFrm& window = Open();
  // The minimum size is the hardest case for fitting text.
  window.resize(window.minimumSizeHint());
  window.show();
  dialogs_.PushPrompt("1");
  Click("recallButton");
  QApplication::processEvents();

  for (const char* name : {"payeeCombo", "categoryCombo", "memoCombo", "unitCombo"}) {
    // Each field is scrolled to the start of its text, so the first characters are visible.
    EXPECT_EQ(Combo(name)->lineEdit()->cursorPosition(), 0) << name;
  }
  EXPECT_EQ(Edit("amountEdit")->cursorPosition(), 0);
  EXPECT_EQ(Edit("dateEdit")->cursorPosition(), 0);
  // Whole: the amount, the date, the category and the full 50-character memo.
  auto fits = [](QLineEdit* edit) {
    // The text's width must be less than the space inside the field.
    return edit->fontMetrics().horizontalAdvance(edit->text()) < edit->contentsRect().width();
  };
  EXPECT_TRUE(fits(Edit("amountEdit"))) << Text("amountEdit").toStdString();
  EXPECT_TRUE(fits(Edit("dateEdit")));
  EXPECT_TRUE(fits(Combo("categoryCombo")->lineEdit()));
  EXPECT_TRUE(fits(Combo("memoCombo")->lineEdit()));

  QComboBox* category = Combo("categoryCombo");
  // The drop-down list is wider than its longest row, which comes from the edited ExpList.Dat.
  EXPECT_GT(category->view()->minimumWidth(), category->view()->fontMetrics().horizontalAdvance(
                                                  "Cleaning and Maintenance of the Common Areas"));
}

TEST_F(TransFrmTest, ShiftRightClickOnSaveVerifiesTheUnitLinks) {
  WriteRegister();
  // Only unit 12B remains among the units, while the register still links transaction 3 to unit 7.
  tmp_.Write("RentUnit.Dat", UnitLine("12B"));  // unit 7 was deleted
  Open();
  QPushButton* save = Find<QPushButton>("saveButton");
  // The events go straight to the button, which is why the button must act on the press alone.
  auto press = [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), save->mapToGlobal(QPointF(5, 5)),
                      button, button, modifiers);
    QApplication::sendEvent(save, &event);
  };
  const std::string links = tmp_.Read("UnitLink.Dat");
  Fill("J. Doe", "5", "Rents Received");

  // Only Shift counts; a right press never saves.
  press(Qt::RightButton, Qt::NoModifier);
  // Shift combined with Control or Alt does not count, and no dialog is logged.
  press(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
  press(Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_TRUE(dialogs_.Log().empty());
  dialogs_.PushAnswer(MsgAnswer::kNo);
  press(Qt::RightButton, Qt::ShiftModifier);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages().front().text,
            "Are you sure you wish to verify all units in the transactions? If the unit isn't "
            "found, it's value will be set to null.");
  EXPECT_EQ(dialogs_.Messages().front().title, "Tenvora");
  EXPECT_EQ(dialogs_.Messages().front().buttons, MsgButtons::kYesNo);
  EXPECT_EQ(dialogs_.Messages().front().icon, MsgIcon::kNone);
  // Answering No leaves every link as it was.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), links);

  dialogs_.ClearLog();
  dialogs_.PushAnswer(MsgAnswer::kYes);
  press(Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(Messages(),
            (QStringList{QString::fromUtf8(kVerifyQuestion.data(), kVerifyQuestion.size()),
                         "All Transactions have a verified unit or unit has been set to null if "
                         "not found."}));
  // The link to the missing unit 7 is blanked, 12B is kept, and the blank second slot stays blank.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("12B", 35) + Pad("", 35) + Pad("", 35));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "3\r\n");
  // Verification rewrites only the links; the register's size and count are unchanged.
  EXPECT_EQ(tmp_.Read("Rent.Dat").size(), 3u * 153);
}

TEST_F(TransFrmTest, VerifyChangesNothingWhenTheUnitsCannotBeRead) {
  WriteRegister();
  std::filesystem::remove(tmp_ / "RentUnit.Dat");
  // Units that cannot be read must not be taken to mean that every unit is missing.
  std::filesystem::create_directory(tmp_ / "RentUnit.Dat");
  Open();
  dialogs_.PushAnswer(MsgAnswer::kYes);
  // Verification is called directly, after its confirmation has been answered Yes.
  window_->VerifyLinks();
  EXPECT_EQ(Messages().last(), QString::fromUtf8(kVerifyUnitsUnreadable.data()));
  // All three link slots are left as they were.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("12B", 35) + Pad("", 35) + Pad("7", 35));
}

TEST_F(TransFrmTest, MainMenuHidesTheWindowAndTheNextOpeningPreparesItAgain) {
  WriteRegister();
  TransFrm& window = Open();
  Click("expenseOption");
  Fill("Left Over", "9", "Repairs", "Memo", "12B");
  dialogs_.PushAnswer(MsgAnswer::kNo);
  // No discards the typed expense before the window hides.
  Click("mainMenuButton");
  EXPECT_EQ(Messages(), QStringList{"Do you wish to save the changes?"});
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(main_.isVisible());
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "3\r\n");

  // The window persists across visits to the main menu, so the address matches.
  EXPECT_EQ(&Open(), &window);  // the same window, kept across visits
  EXPECT_TRUE(Find<QRadioButton>("expenseOption")->isChecked());
  // Reopening keeps the type and the unit but empties the other fields.
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "", "", "12B", ""}));
  EXPECT_EQ(window.TransactionId(), 4);
  EXPECT_FALSE(main_.isVisible());
}

TEST_F(TransFrmTest, CloseBoxShowsTheMainMenuWithoutAskingAndUnloads) {
  Open();
  Fill("Unsaved", "1", "X");
  QPointer<TransFrm> first = window_;
  // close() runs the close box's path, which deletes the window later.
  window_->close();
  // Deletion is deferred, so posted events must be run before first can become null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialogs_.Log().empty());
  EXPECT_TRUE(main_.isVisible());
  EXPECT_TRUE(first.isNull());
  // The new window starts with the defaults, because the typed text went with the old one.
  Open();
  EXPECT_EQ(Shown(), (QStringList{"", "03/07/2001", "", "", "", ""}));
  EXPECT_TRUE(Find<QRadioButton>("incomeOption")->isChecked());
}

TEST_F(TransFrmTest, PrintReceiptHandsOverTheFieldsAsTheyStand) {
  Open();
  Fill("J. Doe", "not yet", "Rents Received", "March Payment", "12B");
  std::vector<TransFields> asked;
  // The receipt request is taken from the signal; the window prints nothing itself.
  QObject::connect(window_.data(), &TransFrm::PrintReceiptRequested,
                   [&](const TransFields& fields) { asked.push_back(fields); });
  Click("receiptButton");
  ASSERT_EQ(asked.size(), 1u);
  // The fields arrive as typed, including an amount that is not a number.
  EXPECT_EQ(asked.front(), (TransFields{CategoryType::kIncome, "J. Doe", "03/07/2001", "not yet",
                                        "Rents Received", "12B", "March Payment"}));
  EXPECT_EQ(tmp_.Read("Rent.Dat"), "");
}

// Damaged register files: the window opens, browses, saves and voids without failing.
TEST_F(TransFrmTest, DamagedRegisterFilesNeverStopTheWindow) {
  struct Case {
    const char* name;
    std::string rent_dat;
    std::string unit_link;
    std::string rent_idx;
    int32_t first_new;  // the Transaction ID on opening: the count, bounded by the records
  };
  // A record of 1.00 income and a record of 2.00 expense, the complete records used to build each
  // damaged case.
  const std::string one = RecordBytes("A", "I", "03/01/2001", 10000, "", "Rents Received");
  const std::string two = RecordBytes("B", "E", "03/02/2001", 20000, "", "Repairs");
  const Case cases[] = {
      {"partial record", one + two + std::string(50, 'x'), Pad("", 105), "3\r\n", 3},
      {"short unit links", one + two, Pad("U1", 35), "2\r\n", 3},
      {"junk count", one + two, Pad("", 70), "abc\r\n", 3},
      {"count beyond the records", one, Pad("", 35), "7\r\n", 2},
      {"empty count file", one, "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tmp_.Write("Rent.Dat", c.rent_dat);
    tmp_.Write("UnitLink.Dat", c.unit_link);
    tmp_.Write("Rent.IDX", c.rent_idx);
    // The previous case's window is deleted so that this case reopens and rereads the damaged
    // files.
    delete window_.data();
    TransFrm& window = Open();
    EXPECT_EQ(window.TransactionId(), c.first_new);
    // Walking down to 1 and back up must work even with damaged files.
    for (int32_t n = window.TransactionId(); n > 1; --n) Click("previousButton");
    for (int32_t n = 1; n < c.first_new; ++n) Click("nextButton");
    EXPECT_EQ(window.TransactionId(), c.first_new);
    Click("incomeOption");
    Fill("New", "1", "Rents Received");
    Click("saveButton");
    // The new record goes at (first_new − 1) × 153 and overwrites any stray bytes there.
    EXPECT_EQ(Record(c.first_new),
              RecordBytes("New", "I", "03/07/2001", 10000, "", "Rents Received"));
    EXPECT_EQ(tmp_.Read("Rent.IDX"), std::to_string(c.first_new) + "\r\n");
    dialogs_.PushPrompt("1");
    Click("recallButton");
    dialogs_.PushAnswer(MsgAnswer::kYes);
    Click("deleteButton");
    const bool overwritten = c.first_new == 1;
    EXPECT_EQ(Record(1), RecordBytes(overwritten ? "VOIDED : New" : "VOIDED : A", "I",
                                     overwritten ? "03/07/2001" : "03/01/2001", 0,
                                     " - VOIDED : $1.00", "Rents Received"));
    // After the void, the number is one past the transaction just saved.
    EXPECT_EQ(window.TransactionId(), c.first_new + 1);
    dialogs_.ClearLog();
  }
}

TEST_F(TransFrmTest, OnlyALostUnitLinkFileIsRebuiltAndAFailureIsReported) {
  tmp_.Write("Rent.Dat", RecordBytes("A", "I", "03/01/2001", 10000, "", "Rents Received"));
  tmp_.Write("Rent.IDX", "1\r\n");
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  // Because UnitLink.Dat exists, it is not rebuilt; the rebuild attempt fails and the failure is
  // reported.
  std::filesystem::create_directory(tmp_ / "UnitLink.Dat");  // there, but not readable
  Open();
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "UnitLink.Dat"));
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith("The unit links could not be rebuilt: "));

  delete window_.data();
  dialogs_.ClearLog();
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  Open();
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  // Once the directory is gone, opening rebuilds one blank slot for the single record.
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), Pad("", 35));
}

}  // namespace
}  // namespace tenvora
