/*
 * Tests the bank-statement import windows against a temporary data folder. It covers the mapping
 * dialog that guesses CSV columns and saves them under a bank's name, the review window that
 * proposes a payee, category and unit for each statement line and enters the ticked rows, and the
 * error paths for bad files and failed writes. The fixture seeds one tenant on unit B2 and one
 * payee, so the proposals have names to match. Each test then reads back the register, the
 * messages shown and the files written.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include "bankimport/bank_map_dialog.h"
#include "bankimport/import_review.h"
#include "bankimport/import_rows_model.h"
#include "data/file_store.h"
#include "data/register.h"
#include "data/register_journal.h"
#include "data/unit_records.h"
#include "statements/bank_maps.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

// Builds a path to a named statement file inside the directory given by
// TENVORA_STATEMENT_FIXTURES.
QString Fixture(const char* name) {
  return QString::fromUtf8(TENVORA_STATEMENT_FIXTURES) + QStringLiteral("/") + name;
}

class ImportWindowTest : public testing::AppFixture {
 protected:
  // Seeds the data folder so the review can match "LINDA KOWALSKI" on a statement to this tenant,
  // proposing her name and unit B2. Payee.Dat gets one quoted name ended by CRLF.
  ImportWindowTest() : AppFixture(QDate(2026, 3, 20)) {
    DataDir dir(tmp_.Path());
    TenantRecord linda;
    linda.UnitId = "B2";
    linda.StreetAddress = "12 Elm St";
    linda.RenterName = "Linda Kowalski";
    EXPECT_TRUE(WriteRecordFile(dir, "RentInfo.Dat", {linda.ToRecord()}));
    UnitRecord unit;
    unit.UnitId = "B2";
    EXPECT_TRUE(SaveUnit(dir, unit));
    tmp_.Write("Payee.Dat", "\"Smith & Sons\"\r\n");
  }
  // The hook is cleared here as well, so a test that stops before clearing it cannot affect the
  // next test. The review windows opened by the import are deleted here, not by the tests.
  ~ImportWindowTest() override {
    SetRegisterStepHookForTesting(nullptr);
    DeleteOpenWindows();
  }

  // Finds a descendant widget by object name and records a failure that names the widget when none
  // exists; the pointer is returned either way.
  template <typename W>
  static W* Child(QWidget* window, const char* name) {
    W* found = window->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Reads the display text of one review cell, as the grid would show it.
  static QString Cell(ImportReview* review, int row, int column) {
    return review->Model().index(row, column).data().toString();
  }
};

// Column numbers in a mapping are 1-based, so the five semicolon-separated header names give
// columns 1 to 5. Separate debit and credit columns make UsesDebitCredit true.
TEST_F(ImportWindowTest, ColumnsGuessedFromTheHeaderAndKeptUnderTheBanksName) {
  const std::string csv =
      "Date;Description;Debit;Credit;Memo\r\n05/03/2026;LINDA KOWALSKI;;850.00;rent\r\n";
  BankMapDialog first(context_, csv, QStringLiteral("march.csv"));
  BankMapping guessed = first.Mapping();
  EXPECT_EQ(guessed.separator, ';');
  EXPECT_EQ(guessed.date_column, 1);
  EXPECT_EQ(guessed.payee_column, 2);
  EXPECT_EQ(guessed.debit_column, 3);
  EXPECT_EQ(guessed.credit_column, 4);
  EXPECT_EQ(guessed.memo_column, 5);
  EXPECT_TRUE(guessed.UsesDebitCredit());
  // The preview splits the file as the settings say, the header greyed.
  auto* preview = Child<QTableWidget>(&first, "previewTable");
  // Preview row 0 is the header, so row 1 is the first data line. Header labels join the 1-based
  // column number and its role, e.g. index 3 shows "4 credit".
  EXPECT_EQ(preview->columnCount(), 5);
  EXPECT_EQ(preview->item(1, 1)->text(), QStringLiteral("LINDA KOWALSKI"));
  EXPECT_EQ(preview->horizontalHeaderItem(3)->text(), QStringLiteral("4 credit"));

  // Without a name nothing is kept and the dialog stays.
  first.accept();
  // Accepting without a mapping name only shows a message: the result stays Rejected and
  // BankMaps.Dat is not created.
  EXPECT_EQ(first.result(), QDialog::Rejected);
  EXPECT_EQ(dialogs_.MessageTexts().back(), QStringLiteral("The mapping needs a name."));
  EXPECT_FALSE(tmp_.Exists("BankMaps.Dat"));

  Child<QComboBox>(&first, "mappingNameCombo")->setEditText(QStringLiteral("Credit Union"));
  // Index 1 of the date order list is the day-month-year order checked on the second dialog.
  Child<QComboBox>(&first, "dateOrderCombo")->setCurrentIndex(1);
  first.accept();
  EXPECT_EQ(first.result(), QDialog::Accepted);
  ASSERT_TRUE(tmp_.Exists("BankMaps.Dat"));

  // The bank's next statement (another file, no header names to guess from) opens with its
  // saved columns.
  BankMapDialog second(context_, "Date;x;y;z;w\r\n07/04/2026;ACME;12.00;;\r\n",
                       QStringLiteral("april.csv"));
  // The header "Date;x;y;z;w" gives no names to guess from, yet the mapping saved as "Credit
  // Union" comes back with its day-first order and debit in column 3.
  BankMapping again = second.Mapping();
  EXPECT_EQ(again.name, "Credit Union");
  EXPECT_EQ(again.date_order, DateOrder::kDayMonthYear);
  EXPECT_EQ(again.debit_column, 3);
  StatementRead read = ReadCsvStatement("Date;x;y;z;w\r\n07/04/2026;ACME;12.00;;\r\n", again, "a");
  ASSERT_TRUE(read.ok) << read.error;
  // With day-month-year order, "07/04/2026" reads as 7 April, not 4 July.
  EXPECT_EQ(read.statement.lines.front().date, (Date{2026, 4, 7}));
}

TEST_F(ImportWindowTest, ReviewShowsProposalsAndEntersTheTickedRowsAsOneChange) {
  // Counts RegisterChanged emissions; entering a whole batch must emit it once.
  QSignalSpy changed(&context_, &AppContext::RegisterChanged);
  ImportReview* review = ImportBankStatementFile(context_, Fixture("checking_v1.ofx"));
  ASSERT_NE(review, nullptr) << dialogs_.MessageTexts().join("|").toStdString();
  ASSERT_EQ(review->Model().rowCount(), 3);
  using M = ImportRowsModel;
  // Expected texts of row 0 from kDate through kState, in column order. The tenant seeding
  // supplies the payee and unit B2, and a deposit shows as a positive amount of type "I".
  const QStringList first_row = {"03/03/2026", "LINDA KOWALSKI", "$850.00",
                                 "I",          "Linda Kowalski", "Rents Received",
                                 "B2",         "March Payment",  "new"};
  for (int c = M::kDate; c <= M::kState; ++c) {
    EXPECT_EQ(Cell(review, 0, c), first_row[c - M::kDate]) << c;
  }
  // A withdrawal shows in parentheses with type "E". Its payee is the name seeded in Payee.Dat.
  EXPECT_EQ(Cell(review, 1, M::kAmount), QStringLiteral("($123.45)"));
  EXPECT_EQ(Cell(review, 1, M::kType), QStringLiteral("E"));
  EXPECT_EQ(Cell(review, 1, M::kPayee), QStringLiteral("Smith & Sons"));
  // The expected payee has two spaces wherever the plain name has one.
  EXPECT_EQ(Cell(review, 2, M::kPayee),
            QString::fromUtf8("Caf\u00e9 Ren\u00e9e").replace(" ", "  "));

  // The cells are edited with the entry window's lists.
  QTableView* grid = review->Grid();
  // Opening an editor on a category cell creates a combo box named "cellEditor" that lists the
  // categories. setModelData commits its text the way the delegate does when editing ends.
  grid->edit(review->Model().index(1, M::kCategory));
  auto* editor = grid->findChild<QComboBox*>(QStringLiteral("cellEditor"));
  ASSERT_NE(editor, nullptr);
  EXPECT_GE(editor->findText(QStringLiteral("Repairs")), 0);
  editor->setEditText(QStringLiteral("Repairs"));
  grid->itemDelegate()->setModelData(editor, &review->Model(),
                                     review->Model().index(1, M::kCategory));
  EXPECT_EQ(Cell(review, 1, M::kCategory), QStringLiteral("Repairs"));
  // Text outside Windows-1252 is shown as it will be stored.
  review->Model().setData(review->Model().index(2, M::kPayee),
                          QString::fromUtf8("\u0141ukasz Dvo\u0159\u00e1k"), Qt::EditRole);
  EXPECT_EQ(Cell(review, 2, M::kPayee), QString::fromUtf8("Lukasz Dvor\u00e1k"));

  // A ticked row without a category is named, and nothing is written.
  Child<QPushButton>(review, "enterButton")->click();
  EXPECT_EQ(dialogs_.MessageTexts().back(),
            QStringLiteral("Enter a category for line 20 of the statement, or untick it."));
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 0);

  // Unticking row 2 leaves rows 0 and 1, which the summary label counts as 2 ticked of 3 lines.
  review->Model().setData(review->Model().index(2, M::kTick), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(Child<QLabel>(review, "summaryLabel")->text(),
            QStringLiteral("3 lines, 0 already entered; 2 ticked to enter."));
  // Both rows are entered as transactions 1 and 2 in one change. Transaction 2 (row 1) carries the
  // edited category, and unit link 1 (row 0) points at B2.
  Child<QPushButton>(review, "enterButton")->click();
  EXPECT_EQ(dialogs_.MessageTexts().back(),
            QStringLiteral("All 2 transactions were entered (numbers 1 to 2)."));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 2);
  EXPECT_EQ(ReadTransaction(context_.Data(), 2).TrimmedCategory(), "Repairs");
  EXPECT_EQ(ReadUnitLink(context_.Data(), 1).TrimmedUnitId(), "B2");
  // Imported.Dat gains one quoted line per entered row: an account identifier and the statement's
  // transaction id.
  EXPECT_EQ(tmp_.Read("Imported.Dat"),
            "\"021000021  5550001234\",\"A1001\"\r\n\"021000021  5550001234\",\"A1002\"\r\n");

  // The same statement again: what was entered is already entered and unticked.
  ImportReview* again = ImportBankStatementFile(context_, Fixture("checking_v1.ofx"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Cell(again, 0, M::kState), QStringLiteral("already entered"));
  EXPECT_EQ(Cell(again, 1, M::kState), QStringLiteral("already entered"));
  EXPECT_EQ(Cell(again, 2, M::kState), QStringLiteral("new"));
  EXPECT_EQ(again->Model().TickedCount(), 1);
}

TEST_F(ImportWindowTest, AFailedEntryIsReportedAsNothingEntered) {
  ImportReview* review = ImportBankStatementFile(context_, Fixture("savings_v2.ofx"));
  ASSERT_NE(review, nullptr);
  // Both rows get a category so the check for missing categories passes; the failure then comes
  // only from the hook.
  review->Model().setData(review->Model().index(1, ImportRowsModel::kCategory),
                          QStringLiteral("Supplies"), Qt::EditRole);
  review->Model().setData(review->Model().index(0, ImportRowsModel::kCategory),
                          QStringLiteral("Other"), Qt::EditRole);
  // The hook fails the "journal" step and lets every other step go ahead. It is cleared right
  // after the click so the reads below are not affected.
  SetRegisterStepHookForTesting([](std::string_view step) { return step != "journal"; });
  Child<QPushButton>(review, "enterButton")->click();
  SetRegisterStepHookForTesting(nullptr);
  EXPECT_TRUE(dialogs_.MessageTexts().back().startsWith(QStringLiteral("Nothing was entered: ")))
      << dialogs_.MessageTexts().back().toStdString();
  EXPECT_TRUE(
      dialogs_.MessageTexts().back().endsWith(QStringLiteral("The register is as it was.")));
  // A failed entry leaves no transactions and no Imported.Dat, and the review stays open.
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 0);
  EXPECT_FALSE(tmp_.Exists("Imported.Dat"));
  EXPECT_TRUE(review->isVisible());

  // Nothing ticked: nothing to do.
  review->TickAll(false);
  Child<QPushButton>(review, "enterButton")->click();
  EXPECT_EQ(dialogs_.MessageTexts().back(),
            QStringLiteral("No line is ticked, so nothing was entered."));
}

TEST_F(ImportWindowTest, BadFilesAreNamedAndNothingIsWritten) {
  tmp_.Write("empty.csv", "\r\n");
  tmp_.Write("words.ofx", "not a statement at all\r\n");
  for (const char* name : {"empty.csv", "words.ofx"}) {
    EXPECT_EQ(ImportBankStatementFile(context_, QString::fromStdString((tmp_ / name).string())),
              nullptr);
  }
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"empty.csv, line 1: the file is empty. Nothing was imported.",
                         "words.ofx, line 1: this is not an OFX or QFX bank statement. Nothing "
                         "was imported."}));
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 0);
}

}  // namespace
}  // namespace tenvora
