/*
 * Tests bank statement import. PayeeMatcher is checked for folded and whole-word name matching.
 * Proposals are checked for taking type, category, unit and memo from stored knowledge, and the
 * register pass for marking lines already entered. EnterImportRows is checked for storing ticked
 * rows, bank ids, new list entries and summary figures. The last two tests stop the register
 * change at each named step, by a hook returning false, by a failing temporary write, or by
 * killing a forked child. After the journal is settled, the register must hold all of the import
 * or none of it. The fixture gives each test a fresh folder with three tenants, one named Vacant,
 * and three payees.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "common/format.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/register.h"
#include "data/register_journal.h"
#include "data/summary.h"
#include "data/unit_records.h"
#include "statements/bank_maps.h"
#include "statements/import_match.h"
#include "statements/import_store.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// A line built here has line number 0, which Propose replaces with its position counted from one.
StatementLine Line(Date date, const char* name, double amount, const char* id = "",
                   const char* memo = "") {
  StatementLine line;
  line.date = date;
  line.name = name;
  line.memo = memo;
  line.amount = Money::FromDouble(amount);
  line.bank_id = id;
  return line;
}

// Values go in unpadded; once stored they come back padded to fixed widths, as the entering test
// shows.
TransactionRecord Entry(const char* payee, const char* type, const char* date, double amount,
                        const char* category, const char* memo = "") {
  TransactionRecord record;
  record.Payee = payee;
  record.TypeCode = type;
  record.TransDate = date;
  record.Amount = Money::FromDouble(amount);
  record.Category = category;
  record.Memo = memo;
  return record;
}

class ImportTest : public ::testing::Test {
 protected:
  ImportTest() : dir_(tmp_.Path()) {
    CreateDataFiles(dir_);
    TenantRecord linda;
    linda.UnitId = "B2";
    linda.StreetAddress = "12 Elm St";
    linda.RenterName = "Linda Kowalski";
    TenantRecord zoe = linda;
    zoe.UnitId = "C1";
    zoe.RenterName = "Zo\u00eb M\u00fcller";
    TenantRecord vacant = linda;
    vacant.UnitId = "D4";
    vacant.RenterName = "Vacant";
    EXPECT_TRUE(WriteRecordFile(dir_, "RentInfo.Dat",
                                {linda.ToRecord(), zoe.ToRecord(), vacant.ToRecord()}));
    tmp_.Write("Payee.Dat", "\"Smith & Sons\"\r\n\"Acme Water\"\r\n\"City Power and Light\"\r\n");
  }
  // Clears both hooks even when an assertion ended the test early, so that no hook reaches a later
  // test.
  ~ImportTest() override {
    SetRegisterStepHookForTesting(nullptr);
    SetIoFaultHookForTesting(nullptr);
  }

  // Each record is stored with an empty second field. An ASSERT inside a void helper returns only
  // from the helper.
  void Store(const std::vector<TransactionRecord>& records) {
    std::vector<NewTransaction> added;
    for (const TransactionRecord& record : records) added.push_back({record, ""});
    ASSERT_TRUE(StoreNewTransactions(dir_, added));
  }

  // Lines without a place in a file are numbered as if they stood one to a line.
  std::vector<ImportRow> Propose(Statement statement) {
    for (std::size_t i = 0; i < statement.lines.size(); ++i) {
      if (statement.lines[i].line == 0) statement.lines[i].line = static_cast<int>(i) + 1;
    }
    ImportKnowledge knowledge;
    std::string error;
    EXPECT_TRUE(ReadImportKnowledge(dir_, &knowledge, &error)) << error;
    // Proposing comes first and the register pass second, because the pass marks already_entered
    // on the rows it is given.
    std::vector<ImportRow> rows = ProposeRows(statement, knowledge);
    RegisterPassResult pass = MatchAgainstRegister(dir_, rows);
    EXPECT_TRUE(pass.ok) << pass.error;
    return rows;
  }

  // Joins seven files with "|" so that a whole before-and-after state can be compared as one
  // string.
  std::string RegisterFiles() const {
    return tmp_.Read("Rent.Dat") + "|" + tmp_.Read("UnitLink.Dat") + "|" + tmp_.Read("Rent.IDX") +
           "|" + tmp_.Read("Imported.Dat") + "|" + tmp_.Read("Payee.Dat") + "|" +
           tmp_.Read("IncList.Dat") + "|" + tmp_.Read("ExpList.Dat");
  }

  TempDataDir tmp_;
  DataDir dir_;
  HeldLists lists_;
};

TEST_F(ImportTest, PayeesFoundByFoldedNameOrWholeWords) {
  ImportKnowledge knowledge;
  knowledge.payees = {"Smith & Sons", "Acme Water", "Ann", "City Power and Light", "O'Brien"};
  knowledge.tenants = {
      {"Linda Kowalski", "B2"}, {"Zo\u00eb M\u00fcller", "C1"}, {"Acme Water", "Z9"}};
  const PayeeMatcher matcher(knowledge);
  // A null expectation means no candidate may match. "Ann" must not match inside "ANNEX", and
  // "and" is not taken as "&".
  const std::pair<const char*, const char*> cases[] = {
      {"SMITH & SONS", "Smith & Sons"},
      {"smith   and sons", nullptr},  // "and" is a word of its own, not the ampersand
      {"POS 1234 SMITH & SONS LLC", "Smith & Sons"},
      {"ZOE MULLER", "Zo\u00eb M\u00fcller"},
      {"Transfer from zo\u00e9  m\u00fcller rent", "Zo\u00eb M\u00fcller"},
      {"ANNEX STORAGE", nullptr},  // "Ann" is no whole word of it
      {"PAYMENT ANN", "Ann"},
      {"OBRIEN PLUMBING", "O'Brien"},
      {"CITY POWER AND LIGHT AUTOPAY", "City Power and Light"},
      {"CITY POWER", nullptr},
      {"Acme Water", "Acme Water"},  // the tenant of that name, found first
      {"", nullptr},
      {"\u0141ukasz", nullptr},
  };
  for (auto [bank, want] : cases) {
    const int found = matcher.Match(bank);
    if (!want) {
      EXPECT_EQ(found, -1) << bank << " found " << matcher.Candidates()[found].name;
    } else {
      ASSERT_GE(found, 0) << bank;
      EXPECT_EQ(matcher.Candidates()[found].name, want) << bank;
    }
  }
  // "Acme Water" is both a payee and a tenant, and the candidate matched is the tenant.
  EXPECT_TRUE(matcher.Candidates()[matcher.Match("ACME WATER")].tenant);
  // Folding trims and collapses spaces, lowercases, drops accents and the apostrophe, turns the
  // hyphen into a space and ß into "ss", as the expected string shows.
  EXPECT_EQ(FoldName("  Caf\u00e9\u2019s   STRASSE-\u00df  "), "cafes strasse ss");
}

// Smith & Sons has two stored categories, and the proposal takes the second one stored, "Cleaning
// and Maintenance", while keeping the bank's memo.
TEST_F(ImportTest, ProposalsTakeTypeCategoryUnitAndMemoFromWhatIsKnown) {
  Store({Entry("Smith & Sons", "E", "01/10/2026", 80, "Repairs"),
         Entry("Smith & Sons", "E", "02/10/2026", 95, "Cleaning and Maintenance"),
         Entry("Acme Water", "E", "02/11/2026", 30, "Utilities")});
  Statement statement;
  statement.lines = {
      Line({2026, 3, 3}, "LINDA KOWALSKI", 850, "", "RENT MARCH"),
      Line({2026, 3, 5}, "Smith & Sons Plumbing", -123.45, "", "Invoice 77"),
      Line({2026, 3, 6}, "Nobody Known \u0141\u00f3d\u017a Traders With A Very Long Name Indeed",
           -10, "", "a memo \"quoted\" that is longer than fifty bytes once it is all written out"),
      Line({2026, 4, 2}, "ZOE MULLER", 912.5),
      Line({2026, 4, 3}, "Linda Kowalski", -50, "", "deposit back"),
  };
  std::vector<ImportRow> rows = Propose(statement);
  ASSERT_EQ(rows.size(), 5u);
  struct Want {
    CategoryType type;
    const char* payee;
    const char* category;
    const char* unit;
    const char* memo;
    bool tenant_payment;
  };
  // Tenant rent lines get "Rents Received", the tenant's unit, and a month memo ("March Payment",
  // "April Payment") in place of the bank memo. The unknown payee is cut to 35 bytes, with letters
  // folded to the nearest ones, and the memo is cut to 50 bytes with its double quotes turned into
  // apostrophes.
  const Want want[] = {
      {CategoryType::kIncome, "Linda Kowalski", "Rents Received", "B2", "March Payment", true},
      {CategoryType::kExpense, "Smith & Sons", "Cleaning and Maintenance", "", "Invoice 77", false},
      // Nearest letters and the widths: 35, 50 bytes; a double quote as an apostrophe.
      {CategoryType::kExpense, "Nobody Known L\u00f3dz Traders With A Ve", "", "",
       "a memo 'quoted' that is longer than fifty bytes on", false},
      {CategoryType::kIncome, "Zo\u00eb M\u00fcller", "Rents Received", "C1", "April Payment",
       true},
      // Money going back to a tenant is no rent payment, but it is the tenant's unit.
      {CategoryType::kExpense, "Linda Kowalski", "", "B2", "deposit back", false},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].type, want[i].type) << i;
    EXPECT_EQ(rows[i].payee, want[i].payee) << i;
    EXPECT_EQ(rows[i].category, want[i].category) << i;
    EXPECT_EQ(rows[i].unit, want[i].unit) << i;
    EXPECT_EQ(rows[i].memo, want[i].memo) << i;
    EXPECT_EQ(rows[i].tenant_payment, want[i].tenant_payment) << i;
    EXPECT_FALSE(rows[i].already_entered) << i;
    EXPECT_TRUE(rows[i].ticked) << i;
  }
  // The width is counted in CP-1252 bytes; the UTF-8 form of this payee is longer, because of the
  // ó.
  EXPECT_EQ(Utf8ToCp1252(rows[2].payee).size(), kPayeeWidth);
}

// The rule is same payee, type and amount within three days. March 12 is two days after March 10
// and matches. March 24 is four days after March 20 and does not. -31 differs in amount, and +30
// is income. Feb 27 matches the rent typed "3-1-2026", so dates written m-d-yyyy are read too.
// FIT-9 is already in Imported.Dat under ACCT.
TEST_F(ImportTest, AlreadyEnteredBySamePayeeTypeAndAmountWithinThreeDaysOrByBankId) {
  Store({Entry("Acme Water", "E", "03/10/2026", 30, "Utilities"),
         Entry("Acme Water", "E", "03/20/2026", 30, "Utilities"),
         Entry("Linda Kowalski", "I", "3-1-2026", 850, "Rents Received", "March Payment")});
  tmp_.Write("Imported.Dat", "\"ACCT\",\"FIT-9\"\r\n");
  Statement statement;
  statement.account = "ACCT";
  statement.lines = {
      Line({2026, 3, 12}, "ACME WATER", -30),       // 2 days after one entered
      Line({2026, 3, 24}, "ACME WATER", -30),       // 4 days after the nearest
      Line({2026, 3, 12}, "ACME WATER", -31),       // another amount
      Line({2026, 3, 12}, "ACME WATER", 30),        // money in: another type
      Line({2026, 2, 27}, "LINDA KOWALSKI", 850),   // 2 days before, typed m-d-yyyy
      Line({2026, 5, 1}, "Someone", -1, "FIT-9"),   // the bank's id entered before
      Line({2026, 5, 1}, "Someone", -1, "FIT-10"),  // a new id
  };
  std::vector<ImportRow> rows = Propose(statement);
  const bool want[] = {true, false, false, false, true, true, false};
  ASSERT_EQ(rows.size(), std::size(want));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].already_entered, want[i]) << i;
    // A line already entered is proposed unticked, and every other line is proposed ticked.
    EXPECT_EQ(rows[i].ticked, !want[i]) << i;
  }
  // The same id in another account is another transaction.
  statement.account = "OTHER";
  // Imported.Dat pairs each id with its account, so FIT-9 under OTHER is new.
  EXPECT_FALSE(Propose(statement)[5].already_entered);
}

// In round 0 nothing matches, and all three rows are entered, with Supplies filled in where no
// category was proposed. In round 1 the same three lines match those entries, and nothing more is
// entered.
TEST_F(ImportTest, TheSameFileImportedTwiceIsAlreadyEnteredTheSecondTime) {
  BankMapping mapping;
  mapping.name = "Bank";
  mapping.memo_column = 4;
  const std::string csv =
      "Date,Payee,Amount,Memo\r\n03/03/2026,LINDA KOWALSKI,850.00,\r\n"
      "03/05/2026,SMITH & SONS,-123.45,Invoice\r\n03/05/2026,New Shop,-9.99,\r\n";
  std::vector<std::string> ofx_ids;
  for (int round = 0; round < 2; ++round) {
    StatementRead read = ReadCsvStatement(csv, mapping, "bank.csv");
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<ImportRow> rows = Propose(read.statement);
    for (ImportRow& row : rows) {
      EXPECT_EQ(row.already_entered, round == 1) << round << " " << row.payee;
      if (row.category.empty()) row.category = "Supplies";
    }
    if (round == 0) {
      EnterImportResult entered = EnterImportRows(dir_, "", rows, lists_);
      ASSERT_TRUE(entered.saved) << entered.saved.error;
      EXPECT_EQ(entered.entered, 3);
    }
  }
  // Three records, all from round 0, because round 1 entered nothing.
  EXPECT_EQ(ReadTransactionCount(dir_), 3);
  // A CSV has no bank ids: nothing to keep.
  EXPECT_FALSE(tmp_.Exists("Imported.Dat"));
}

TEST_F(ImportTest, EnteringStoresTickedRowsIdsAndNewListEntries) {
  Store({Entry("Old", "E", "01/01/2026", 1, "Repairs")});
  Statement statement;
  statement.account = "5550001234";
  statement.lines = {Line({2026, 3, 3}, "LINDA KOWALSKI", 850, "A1"),
                     Line({2026, 3, 5}, "Brand New Payee", -20, "A2", "bulbs"),
                     Line({2026, 3, 6}, "Skipped", -5, "A3")};
  std::vector<ImportRow> rows = Propose(statement);
  rows[1].category = "Light Bulbs";
  rows[2].ticked = false;
  // A refunded deposit keeps its sign, as the entry window stores it.
  ImportRow refund = rows[1];
  refund.type = CategoryType::kDeposit;
  EXPECT_EQ(StoredAmount(refund), Money::FromDouble(-20));
  // The uncategorised third row is allowed only while it is unticked; ticked, it is reported by
  // its statement line number.
  EXPECT_EQ(MissingImportField(rows), "");
  rows[2].ticked = true;
  EXPECT_EQ(MissingImportField(rows),
            "Enter a category for line 3 of the statement, or untick it.");
  rows[2].ticked = false;

  EnterImportResult entered = EnterImportRows(dir_, statement.account, rows, lists_);
  ASSERT_TRUE(entered.saved) << entered.saved.error;
  // Old is record 1, so the two ticked rows become records 2 and 3.
  EXPECT_EQ(entered.first, 2);
  EXPECT_EQ(entered.entered, 2);
  EXPECT_EQ(ReadTransactionCount(dir_), 3);
  // Stored fields are space-padded: payee 14+21=35, type 5, date 10+10=20, memo 13+37=50, category
  // 14+21=35.
  EXPECT_EQ(ReadTransaction(dir_, 2),
            (TransactionRecord{std::string("Linda Kowalski") + std::string(21, ' '), "I    ",
                               "03/03/2026" + std::string(10, ' '), Money::FromDouble(850),
                               "March Payment" + std::string(37, ' '),
                               "Rents Received" + std::string(21, ' ')}));
  EXPECT_EQ(ReadUnitLink(dir_, 2).TrimmedUnitId(), "B2");
  const TransactionRecord expense = ReadTransaction(dir_, 3);
  EXPECT_EQ(expense.TrimmedTypeCode(), "E");
  EXPECT_EQ(expense.Amount, Money::FromDouble(20));
  EXPECT_EQ(expense.TrimmedCategory(), "Light Bulbs");
  // Only the ids of ticked rows are kept, A1 and A2, each with the statement's account.
  EXPECT_EQ(tmp_.Read("Imported.Dat"), "\"5550001234\",\"A1\"\r\n\"5550001234\",\"A2\"\r\n");
  EXPECT_NE(tmp_.Read("Payee.Dat").find("\"Brand New Payee\""), std::string::npos);
  EXPECT_NE(tmp_.Read("ExpList.Dat").find("Light Bulbs"), std::string::npos);
  EXPECT_NE(tmp_.Read("IncList.Dat").find("Rents Received"), std::string::npos);
}

// The summary figures kept after an import are the ones a full recompute gives.
TEST_F(ImportTest, SummaryFiguresAfterImportEqualAFullRecompute) {
  // Three records are stored and three rows entered, hence a count of 6. Income grows by both
  // rents, expenses by 75.5, and the last rent date is ZOE MULLER's March 9.
  Store({Entry("Old", "E", "01/01/2026", 100, "Repairs"),
         Entry("Linda Kowalski", "I", "02/01/2026", 850, "Rents Received"),
         Entry("Bank", "D", "02/02/2026", 500, "Deposit")});
  const SummaryFigures before = ReadSummaryFigures(dir_);
  Statement statement;
  statement.lines = {Line({2026, 3, 3}, "LINDA KOWALSKI", 850.25),
                     Line({2026, 3, 4}, "Acme", -75.5), Line({2026, 3, 9}, "ZOE MULLER", 912.5)};
  std::vector<ImportRow> rows = Propose(statement);
  rows[1].category = "Utilities";
  ASSERT_TRUE(EnterImportRows(dir_, "", rows, lists_).saved);
  const SummaryFigures after = ReadSummaryFigures(dir_);
  EXPECT_EQ(after, ComputeSummaryFigures(ReadRegister(dir_)));
  EXPECT_EQ(after.income, before.income + Money::FromDouble(850.25 + 912.5));
  EXPECT_EQ(after.expenses, before.expenses + Money::FromDouble(75.5));
  EXPECT_EQ(after.last_rent_payment_date, "03/09/2026");
  EXPECT_EQ(after.transaction_count, 6);
}

// All or none: a change stopped at any of its steps (as a crash would stop it) is wholly
// there or wholly absent once the journal is settled, and the result says which; a write
// failing part way (a full disk) takes it all back.
TEST_F(ImportTest, EnteringIsAllOrNoneWhereverItStops) {
  Store({Entry("Old", "E", "01/01/2026", 1, "Repairs")});
  tmp_.Write("Imported.Dat", "\"ACCT\",\"OLD\"\r\n");
  Statement statement;
  statement.account = "ACCT";
  statement.lines = {Line({2026, 3, 3}, "LINDA KOWALSKI", 850, "N1"),
                     Line({2026, 3, 5}, "Acme Water", -20, "N2")};
  std::vector<ImportRow> rows = Propose(statement);
  rows[1].category = "Utilities";
  // The full set of files before any entry, used again for the lists and as the source of
  // Rent.Dat's bytes in reset.
  const std::string old_files = RegisterFiles();
  {
    HeldLists lists;
    ASSERT_TRUE(EnterImportRows(dir_, "ACCT", rows, lists).saved);
  }
  // The register as a successful import leaves it; every stop after the journal exists must end
  // here.
  const std::string new_register = tmp_.Read("Rent.Dat") + tmp_.Read("UnitLink.Dat") +
                                   tmp_.Read("Rent.IDX") + tmp_.Read("Imported.Dat");
  // Rewrites Rent.Dat from the start of old_files and the other three files to fixed contents,
  // which gives the before-state every stop is compared with.
  auto reset = [&] {
    tmp_.Write("Rent.Dat", old_files.substr(0, 153));
    std::filesystem::remove(tmp_ / "UnitLink.Dat");
    tmp_.Write("UnitLink.Dat", std::string(35, ' '));
    tmp_.Write("Rent.IDX", "1\r\n");
    tmp_.Write("Imported.Dat", "\"ACCT\",\"OLD\"\r\n");
  };
  auto register_bytes = [&] {
    return tmp_.Read("Rent.Dat") + tmp_.Read("UnitLink.Dat") + tmp_.Read("Rent.IDX") +
           tmp_.Read("Imported.Dat");
  };
  reset();
  const std::string old_register = register_bytes();
  ASSERT_NE(old_register, new_register);

  // The change stops once, at the step; settling its journal afterwards runs unhindered.
  static std::string stop_at;
  static bool stopped;
  for (const char* step :
       {"journal", "UnitLink.Dat", "Rent.Dat", "Imported.Dat", "Rent.IDX", "remove"}) {
    reset();
    stop_at = step;
    stopped = false;
    // The hook refuses once, at the named step. stopped lets every later call through, including
    // the ones made while the journal is settled.
    SetRegisterStepHookForTesting([](std::string_view name) {
      if (stopped || name != stop_at) return true;
      stopped = true;
      return false;
    });
    HeldLists lists;
    EnterImportResult result = EnterImportRows(dir_, "ACCT", rows, lists);
    SetRegisterStepHookForTesting(nullptr);
    EXPECT_FALSE(result.saved) << step;
    // Stopping at "journal" leaves no journal, so nothing changes. At any later step the journal
    // is complete and is finished: the result reports completed_from_journal with 2 entered, yet
    // saved stays false.
    const bool all = stop_at != "journal";
    EXPECT_EQ(result.completed_from_journal, all) << step;
    EXPECT_EQ(result.entered, all ? 2 : 0) << step;
    EXPECT_FALSE(tmp_.Exists("Rent.Jnl")) << step;
    EXPECT_EQ(register_bytes(), all ? new_register : old_register) << step;
  }

  // A write failing part way, after the records and links are written (a full disk while
  // Imported.Dat, then Rent.IDX, is replaced): nothing of it stays, and the result says so.
  static int temp_writes;
  static int fail_at;
  const std::string payees = tmp_.Read("Payee.Dat");
  for (int which : {1, 2}) {
    reset();
    temp_writes = 0;
    fail_at = which;
    // Counts writes to Rent.Tmp and fails write number fail_at with ENOSPC. Every other call gets
    // 0, which means no fault.
    SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
      if (call != IoCall::kWrite || path.filename() != "Rent.Tmp") return 0;
      return ++temp_writes == fail_at ? ENOSPC : 0;
    });
    HeldLists lists;
    EnterImportResult result = EnterImportRows(dir_, "ACCT", rows, lists);
    SetIoFaultHookForTesting(nullptr);
    EXPECT_FALSE(result.saved) << which;
    // The count reaches at least fail_at, because undoing the change writes through Rent.Tmp as
    // well.
    EXPECT_GE(temp_writes, which) << which;  // the take-back writes through it too
    EXPECT_FALSE(result.completed_from_journal) << which;
    EXPECT_EQ(result.entered, 0) << which;
    // Recovery afterwards must leave exactly the register from before the import.
    ASSERT_TRUE(RecoverRegister(dir_)) << which;
    EXPECT_EQ(register_bytes(), old_register) << which;
  }
  // The lists are not touched by an import that did not happen.
  EXPECT_EQ(tmp_.Read("Payee.Dat"), payees);
}

// A real kill at each step of the change: the next start settles the journal and finds all of
// the import or none of it.
TEST_F(ImportTest, EnteringIsAllOrNoneAcrossAKill) {
  Store({Entry("Old", "E", "01/01/2026", 1, "Repairs")});
  Statement statement;
  statement.account = "ACCT";
  statement.lines = {Line({2026, 3, 3}, "LINDA KOWALSKI", 850, "N1"),
                     Line({2026, 3, 5}, "Acme Water", -20, "N2"),
                     Line({2026, 3, 6}, "Acme Water", -21, "N3")};
  std::vector<ImportRow> rows = Propose(statement);
  const std::string old_rent = tmp_.Read("Rent.Dat");
  const std::string old_links = tmp_.Read("UnitLink.Dat");
  // Static so that the captureless hook in the forked child can read it.
  static std::string kill_at;
  for (const char* step :
       {"journal", "UnitLink.Dat", "Rent.Dat", "Imported.Dat", "Rent.IDX", "remove"}) {
    // Before each kill, the register is put back to the one stored record, and Imported.Dat is
    // removed.
    tmp_.Write("Rent.Dat", old_rent);
    tmp_.Write("UnitLink.Dat", old_links);
    tmp_.Write("Rent.IDX", "1\r\n");
    std::filesystem::remove(tmp_ / "Imported.Dat");
    kill_at = step;
    // Forking confines the SIGKILL to the child. The parent then recovers the register, as the
    // next start would, and checks the result.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetRegisterStepHookForTesting([](std::string_view name) {
        if (name == kill_at) raise(SIGKILL);
        return true;
      });
      HeldLists lists;
      EnterImportRows(dir_, "ACCT", rows, lists);
      // _exit skips the test framework's teardown in the child. It is reached only if no step
      // killed it, and the parent's WIFSIGNALED check then fails.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << step;
    ASSERT_TRUE(RecoverRegister(dir_)) << step;
    const int32_t count = ReadTransactionCount(dir_);
    // A kill at "journal" leaves 1 record and no Imported.Dat. At any later step, all 3 rows are
    // present: 4 records, B2 linked to record 2, and ids N1 to N3.
    if (kill_at == "journal") {
      EXPECT_EQ(count, 1) << step;
      EXPECT_EQ(tmp_.Read("Rent.Dat"), old_rent) << step;
      EXPECT_FALSE(tmp_.Exists("Imported.Dat")) << step;
    } else {
      EXPECT_EQ(count, 4) << step;
      EXPECT_EQ(ReadTransaction(dir_, 4).TrimmedPayee(), "Acme Water") << step;
      EXPECT_EQ(ReadUnitLink(dir_, 2).TrimmedUnitId(), "B2") << step;
      EXPECT_EQ(tmp_.Read("Imported.Dat"),
                "\"ACCT\",\"N1\"\r\n\"ACCT\",\"N2\"\r\n\"ACCT\",\"N3\"\r\n")
          << step;
    }
  }
}

}  // namespace
}  // namespace tenvora
