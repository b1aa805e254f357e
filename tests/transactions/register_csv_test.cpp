#include "transactions/register_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "common/csv.h"
#include "common/typed_number.h"
#include "data/io_faults.h"
#include "data/summary.h"
#include "reports/report_data.h"
#include "support/csv_read.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::CsvRows;
using testing::Txn;

CsvRows Rows(const testing::TempDataDir& tmp) {
  const std::optional<std::string> csv = RegisterCsv(DataDir(tmp.Path()));
  EXPECT_TRUE(csv.has_value());
  return csv ? testing::ReadCsvStrict(*csv) : CsvRows();
}

// Every type the register holds, refunds and a voided expense among them: the Net column's sum
// is the balance the program shows (income less expenses), while the Amount column's is not.
TEST(RegisterCsvTest, NetColumnSumsToTheBalance) {
  testing::TempDataDir tmp;
  testing::WriteRegister(tmp,
                         {
                             {"Ann Lee", "I", "03/01/2001", 123450, "Rent", "Rents Received"},
                             {"Ace Hardware", "E", "03/02/2001", 4599, "Faucet", "Repairs"},
                             {"Bob Ray", "D", "03/03/2001", 80000, "Security", "Deposit"},
                             {"Bob Ray", "D", "03/04/2001", -30000, "Refund", "Deposit"},
                             {"Cora Kim", "C", "03/05/2001", 2500, "Goodwill", "Credit"},
                             {"Dan Novak", "F", "03/06/2001", 3500, "Late", "Late Fee"},
                             {"Water", "E", "03/07/2001", 9999, "Water", "Utilities", "", true},
                             {"Eve Kim", "I", "03/08/2001", -5000, "Returned", "Rents Received"},
                             {"City", "E", "03/09/2001", -1250, "Rebate", "Utilities"},
                         });
  const CsvRows rows = Rows(tmp);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"ID", "Date", "Payee", "Amount", "Unit", "Category",
                                               "Memo", "Type", "Net"}));
  const std::pair<const char*, const char*> type_and_net[] = {
      {"I", "1234.50"}, {"E", "-45.99"}, {"D", ""},       {"D", ""},     {"C", ""},
      {"F", ""},        {"E", "0.00"},   {"I", "-50.00"}, {"E", "12.50"}};
  Money net_sum;
  Money amount_sum;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][7], type_and_net[r - 1].first) << r;
    EXPECT_EQ(rows[r][8], type_and_net[r - 1].second) << r;
    if (!rows[r][8].empty()) net_sum += ParseTypedNumber(rows[r][8]).value();
    amount_sum += ParseTypedNumber(rows[r][3]).value();
  }
  const SummaryFigures figures = ReadSummaryFigures(DataDir(tmp.Path()));
  EXPECT_EQ(figures.balance, Money::FromCents(123450 - 4599 - 5000 + 1250));
  EXPECT_EQ(net_sum, figures.balance);
  EXPECT_NE(amount_sum, figures.balance);
}

// A character that asks for quotes or conversion, at every place of a text of every length
// up to the memo's width, read back as the same text: the writer looks at the stored bytes a
// stretch at a time and must see the character wherever it falls.
TEST(RegisterCsvTest, QuotingAndConversionWhereverTheCharacterFalls) {
  const std::string specials[] = {",", "\"", "\r", "\n", "\xC3\xA9"};
  std::vector<Txn> txns;
  std::vector<std::string> memos;
  for (const std::string& special : specials) {
    for (std::size_t length = 1; length <= 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string memo(length, 'm');
        memo.replace(at, 1, special);
        txns.push_back({"Payee", "E", "03/01/2001", 100, memo, "Repairs", memo});
        // A leading CR is guarded as a formula would be.
        memos.push_back(memo.starts_with('\r') ? "'" + memo : memo);
      }
    }
  }
  testing::TempDataDir tmp;
  testing::WriteRegister(tmp, txns);
  const CsvRows rows = Rows(tmp);
  ASSERT_EQ(rows.size(), memos.size() + 1);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][6], memos[r - 1]) << r;
    EXPECT_EQ(rows[r][4], memos[r - 1]) << r;
  }
}

// Stored texts with blanks and NULs before them and after, of every length up to the memo's
// width: the cell is the text between them.
TEST(RegisterCsvTest, PaddingOfBlanksAndNulsIsDroppedAtEitherEnd) {
  std::string rent;
  std::vector<std::string> expected;
  for (std::size_t lead = 0; lead <= 10; ++lead) {
    for (std::size_t length = 1; length + lead <= kMemoWidth; length += 3) {
      for (const char pad : {' ', '\0'}) {
        std::string text(length, 'w');
        if (length > 2) text[length / 2] = ' ';  // a blank inside stays
        std::string field;
        for (std::size_t i = 0; i < lead; ++i) field += i % 2 ? '\0' : ' ';
        field += text;
        field.resize(kMemoWidth, pad);
        std::string record = EncodeTransactionRecord(
            {"Payee", "E", "03/01/2001", Money::FromCents(100), "", "Repairs"});
        record.replace(kMemoOffset, kMemoWidth, field);
        rent += record;
        expected.push_back(text);
      }
    }
  }
  testing::TempDataDir tmp;
  tmp.Write("Rent.Dat", rent);
  tmp.Write("Rent.IDX", std::to_string(expected.size()) + "\r\n");
  const CsvRows rows = Rows(tmp);
  ASSERT_EQ(rows.size(), expected.size() + 1);
  for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r][6], expected[r - 1]) << r;
}

// Each text column of the register, one transaction per hostile text; the amount, its net
// and the date beside them stay numbers and dates.
TEST(RegisterCsvTest, TextColumnsAreGuardedAgainstFormulas) {
  const std::pair<const char*, const char*> texts[] = {
      {"=SUM(A1)", "'=SUM(A1)"}, {"+1", "'+1"},     {"-x", "'-x"}, {"@a", "'@a"},
      {"\tx", "'\tx"},           {"Smith", "Smith"}};
  std::vector<Txn> txns;
  for (const auto& [text, cell] : texts) {
    txns.push_back({text, "E", "3/7/2001", -1250, text, text, text});
  }
  txns.push_back({"Ann", "I", "=NOW()", 1250, "", "", ""});
  testing::TempDataDir tmp;
  testing::WriteRegister(tmp, txns);
  const CsvRows rows = Rows(tmp);
  ASSERT_EQ(rows.size(), txns.size() + 1);
  for (std::size_t r = 1; r <= std::size(texts); ++r) {
    const char* cell = texts[r - 1].second;
    const std::vector<std::string> expected = {
        std::to_string(r), "2001-03-07", cell, "-12.50", cell, cell, cell, "E", "12.50"};
    EXPECT_EQ(rows[r], expected) << texts[r - 1].first;
  }
  // A date that is no date is text, guarded as any other.
  EXPECT_EQ(rows.back()[1], "'=NOW()");
  EXPECT_EQ(rows.back()[3], "12.50");
}

// Everything a row can hold that the writer must get exactly right: letters outside ASCII (and
// a byte Windows-1252 leaves undefined), quotes, commas and line breaks, cells that would begin
// a formula, amounts at the ends of the range and below a cent, dates of every kind, every type
// and a record whose unit link is missing. Its exact bytes are kept below.
void WriteEdgeRegister(const testing::TempDataDir& tmp) {
  struct Row {
    std::string payee, type, date;
    int64_t amount;
    std::string memo, category;
  };
  const Row rows[] = {
      {"Zo\xEB \"Z\" O'Neil, Jr.", "I", "03/07/2001", 12345000, "March\r\nPayment",
       "Rents Received"},
      {"=SUM(A1)", "E", "March 15, 2001", INT64_MAX, "+1", "-x"},
      {"@a", "D", "02/30/2001", INT64_MIN, "\tx", "Deposit"},
      {"\x81odd\x9F", "C", "", 49, "\"quoted\"", "Credit, \"big\""},
      {"Fee", "F", "soon", -50, "memo", "Late Fee"},
      {"Both", "IE", "2001-03-09", 1234567, "x", "y"},
      {"small i", "i", "3-8-01", -49, "", ""},
      {"No link", "E", "=NOW()", 10000, "-12.50", "@cat"},
  };
  std::string rent;
  std::string links;
  for (const Row& row : rows) {
    rent +=
        EncodeTransactionRecord({row.payee, row.type, row.date,
                                 Money::FromTenThousandths(row.amount), row.memo, row.category});
  }
  // Byte for byte, as stored: the encoder takes UTF-8, the rows above are Windows-1252.
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::size_t at = i * kTransactionRecordSize;
    auto put = [&](std::size_t offset, std::size_t width, const std::string& text) {
      std::string padded = text;
      padded.resize(width, ' ');
      rent.replace(at + offset, width, padded);
    };
    put(kPayeeOffset, kPayeeWidth, rows[i].payee);
    put(kMemoOffset, kMemoWidth, rows[i].memo);
    put(kCategoryOffset, kCategoryWidth, rows[i].category);
  }
  const char* const units[] = {"\xD8rsted 3", "=1", "-B", " 7 ", "", "A1", "+2"};
  for (const char* unit : units) links += EncodeUnitLinkRecord(Cp1252ToUtf8(unit));
  testing::WriteRegisterFiles(tmp, rent, links);
}

TEST(RegisterCsvTest, EdgeRegisterBytesAreExact) {
  testing::TempDataDir tmp;
  WriteEdgeRegister(tmp);
  const std::string golden =
      "\xEF\xBB\xBFID,Date,Payee,Amount,Unit,Category,Memo,Type,Net\r\n"
      "1,2001-03-07,\"Zo\xC3\xAB \"\"Z\"\" O'Neil, Jr.\",1234.50,\xC3\x98rsted 3,Rents "
      "Received,\"March\r\n"
      "Payment\",I,1234.50\r\n"
      "2,2001-03-15,'=SUM(A1),922337203685477.58,'=1,'-x,'+1,E,-922337203685477.58\r\n"
      "3,02/30/2001,'@a,-922337203685477.58,'-B,Deposit,'\tx,D,\r\n"
      "4,,\xC2\x81odd\xC5\xB8,0.00,7,\"Credit, \"\"big\"\"\",\"\"\"quoted\"\"\",C,\r\n"
      "5,soon,Fee,-0.01,,Late Fee,memo,F,\r\n"
      "6,2001-03-09,Both,123.46,A1,y,x,IE,0.00\r\n"
      "7,2001-03-08,small i,0.00,'+2,,,i,\r\n"
      "8,'=NOW(),No link,1.00,,'@cat,'-12.50,E,-1.00\r\n";
  for (const int32_t piece : {1, 3, kRegisterPieceRecords}) {
    EXPECT_EQ(RegisterCsv(DataDir(tmp.Path()), piece), golden) << piece;
  }
}

// A register written byte for byte: each record from `records` (Windows-1252 fields, padded
// with blanks to their widths) and its link.
struct RawRecord {
  std::string payee, type, date;
  int64_t amount;  // ten thousandths
  std::string memo, category, unit;
};
void WriteRawRegister(const testing::TempDataDir& tmp, const std::vector<RawRecord>& records) {
  std::string rent;
  std::string links;
  for (const RawRecord& r : records) {
    std::string record =
        EncodeTransactionRecord({"", "", "", Money::FromTenThousandths(r.amount), "", ""});
    auto put = [&](std::size_t offset, std::size_t width, std::string text) {
      text.resize(width, ' ');
      record.replace(offset, width, text);
    };
    put(kPayeeOffset, kPayeeWidth, r.payee);
    put(kTypeCodeOffset, kTypeCodeWidth, r.type);
    put(kTransDateOffset, kTransDateWidth, r.date);
    put(kMemoOffset, kMemoWidth, r.memo);
    put(kCategoryOffset, kCategoryWidth, r.category);
    rent += record;
    std::string link = r.unit;
    link.resize(kUnitLinkRecordSize, ' ');
    links += link;
  }
  testing::WriteRegisterFiles(tmp, rent, links);
}

// A text cell as the general formatter makes it from the stored bytes.
std::string TextCell(std::string_view stored) {
  return CsvTextCell(Cp1252ToUtf8(TrimBlanks(stored)));
}

// Every text column with a character that asks something of the writer (or only looks as if
// it might: a tab, another control character, a NUL inside the text) at every place of its
// width, the text filling the field or ending just after the character: each cell is what the
// general formatter makes of the stored text.
TEST(RegisterCsvTest, EveryTextColumnSeesACharacterAtEveryPlace) {
  const std::string specials[] = {",",    "\"", "\r",   "\n",
                                  "\xE9", "\t", "\x01", std::string(1, '\0')};
  std::vector<RawRecord> records;
  for (const std::string& special : specials) {
    for (std::size_t at = 0; at < kMemoWidth; ++at) {
      for (const bool filled : {false, true}) {
        auto text = [&](std::size_t width) {
          if (at >= width) return std::string("plain");
          std::string t(filled ? width : at + 1, 'k');
          t.replace(at, 1, special);
          return t;
        };
        records.push_back({text(kPayeeWidth), text(kTypeCodeWidth), "3/7/2001", 10000,
                           text(kMemoWidth), text(kCategoryWidth), text(kUnitLinkRecordSize)});
      }
    }
  }
  testing::TempDataDir tmp;
  WriteRawRegister(tmp, records);
  const CsvRows rows = Rows(tmp);
  ASSERT_EQ(rows.size(), records.size() + 1);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const RawRecord& record = records[r - 1];
    ASSERT_EQ(rows[r].size(), 9u) << r;
    EXPECT_EQ(rows[r][2], TextCell(record.payee)) << r;
    EXPECT_EQ(rows[r][4], TextCell(record.unit)) << r;
    EXPECT_EQ(rows[r][5], TextCell(record.category)) << r;
    EXPECT_EQ(rows[r][6], TextCell(record.memo)) << r;
    EXPECT_EQ(rows[r][7], TextCell(record.type)) << r;
  }
}

// Amounts on either side of every change in their number of digits and of every rounding
// step, up to and past the largest written without the general formatter, and dates of the
// usual form beside every near miss: each Amount, Net and Date cell is what the general
// formatters make of the stored value.
TEST(RegisterCsvTest, AmountsAndDatesAsTheGeneralFormattersWriteThem) {
  std::vector<int64_t> amounts = {0, INT64_MIN, INT64_MAX, INT64_MIN + 1, INT64_MAX - 1};
  for (int64_t power = 1; power <= 1000000000000000000; power *= 10) {
    for (const int64_t near : {-51, -50, -49, -1, 0, 1, 49, 50, 51}) {
      amounts.push_back(power + near);
      amounts.push_back(-(power + near));
    }
    if (power > INT64_MAX / 10) break;
  }
  const std::string dates[] = {
      "3/7/2001",   "03/07/2001", "3/07/2001",  "03/7/2001", "12/31/1999", "2/29/2000",
      "2/29/1900",  "2/30/2001",  "4/31/2001",  "13/1/2001", "0/1/2001",   "1/0/2001",
      "1/32/2001",  "123/1/2001", "1/123/2001", "1/1/999",   "1/1/0999",   "1/1/01",
      "1/1/20011",  "  3/7/2001", "3/7/2001x",  "3//2001",   "/3/7/2001",  "3/7/2001/",
      "03-07-2001", "1/1/1000",   "12/31/9999", "",          "3/7/2001 x", "March 7, 2001",
      "3 /7/2001",  "3/7/ 2001",  "3/7/200",    "+3/7/2001", "9/9/9999",   "10/10/2010"};
  const char* const types[] = {"I", "E", "IE", "D"};
  std::vector<RawRecord> records;
  const std::size_t n = std::max(amounts.size(), std::size(dates));
  for (std::size_t i = 0; i < n; ++i) {
    records.push_back({"Payee", types[i % 4], dates[i % std::size(dates)],
                       amounts[i % amounts.size()], "Memo", "Category", "A1"});
  }
  testing::TempDataDir tmp;
  WriteRawRegister(tmp, records);
  const CsvRows rows = Rows(tmp);
  ASSERT_EQ(rows.size(), records.size() + 1);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const RawRecord& record = records[r - 1];
    const Money amount = Money::FromTenThousandths(record.amount);
    const std::string type = record.type;
    const std::string net = type == "I"    ? CsvAmount(amount)
                            : type == "E"  ? CsvAmount(Money() - amount)
                            : type == "IE" ? CsvAmount(Money())
                                           : "";
    ASSERT_EQ(rows[r].size(), 9u) << r;
    EXPECT_EQ(rows[r][1], CsvDateText(record.date)) << r;
    EXPECT_EQ(rows[r][3], CsvAmount(amount)) << record.amount;
    EXPECT_EQ(rows[r][8], net) << type << " " << record.amount;
  }
}

// Counts the writes to the file named `name` and fails one kind of call on it (or on Rent.Dat's
// reads after the first `reads_allowed`) with EIO while it lives.
class ExportFaults {
 public:
  ExportFaults(std::string name, std::optional<IoCall> fail, int reads_allowed = -1) {
    SetIoFaultHookForTesting([=, this](IoCall call, const std::filesystem::path& path) {
      if (path.filename() == "Rent.Dat" && call == IoCall::kRead && reads_allowed >= 0) {
        return reads_++ >= reads_allowed ? EIO : 0;
      }
      if (path.filename() != name) return 0;
      if (call == IoCall::kWrite) ++writes_;
      return fail && call == *fail ? EIO : 0;
    });
  }
  ~ExportFaults() { SetIoFaultHookForTesting(nullptr); }
  ExportFaults(const ExportFaults&) = delete;
  ExportFaults& operator=(const ExportFaults&) = delete;
  int Writes() const { return writes_; }

 private:
  int writes_ = 0;
  int reads_ = 0;
};

// The file is written a stretch at a time, and is byte for byte the text RegisterCsv makes.
TEST(RegisterCsvFileTest, StreamedInPiecesToTheSameBytes) {
  testing::TempDataDir tmp;
  std::vector<Txn> txns;
  for (int n = 1; n <= 6000; ++n) {
    txns.push_back({"Payee, number " + std::to_string(n), n % 2 ? "I" : "E", "3/7/2001", n, "Memo",
                    "Rents Received", "A" + std::to_string(n % 7)});
  }
  testing::WriteRegister(tmp, txns);
  const std::filesystem::path target = tmp.Path() / "out.csv";
  int writes = 0;
  {
    ExportFaults count("out.csv.tmp", std::nullopt);
    ASSERT_TRUE(WriteRegisterCsvFile(DataDir(tmp.Path()), target, 500).written);
    writes = count.Writes();
  }
  const std::string written = tmp.Read("out.csv");
  EXPECT_GT(written.size(), 300000u);
  EXPECT_GT(writes, 1);
  EXPECT_EQ(written, RegisterCsv(DataDir(tmp.Path())));
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "out.csv.tmp"));
}

// A write, flush or rename that fails, or a register that fails part way, leaves the file that
// was there as it was, no temporary file behind, and says why.
TEST(RegisterCsvFileTest, AFailureLeavesTheOldFile) {
  testing::TempDataDir tmp;
  WriteEdgeRegister(tmp);
  const std::filesystem::path target = tmp.Path() / "out.csv";
  struct Case {
    std::optional<IoCall> fail;
    int reads_allowed;
    const char* told;
  };
  const Case cases[] = {{IoCall::kOpen, -1, "out.csv.tmp"},
                        {IoCall::kWrite, -1, "out.csv.tmp"},
                        {IoCall::kSync, -1, "out.csv.tmp"},
                        {IoCall::kRename, -1, "out.csv"},
                        {std::nullopt, 1, "Rent.Dat"}};
  for (const Case& c : cases) {
    tmp.Write("out.csv", "old");
    RegisterCsvFileResult result;
    {
      ExportFaults fault("out.csv.tmp", c.fail, c.reads_allowed);
      if (c.fail == IoCall::kRename) {
        SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
          return call == IoCall::kRename ? EIO : 0;
        });
      }
      result = WriteRegisterCsvFile(DataDir(tmp.Path()), target, 3);
    }
    const std::string& why = c.reads_allowed >= 0 ? result.unreadable : result.write_error;
    EXPECT_FALSE(result.written) << c.told;
    EXPECT_NE(why.find(c.told), std::string::npos) << c.told << ": " << why;
    EXPECT_EQ(tmp.Read("out.csv"), "old") << c.told;
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "out.csv.tmp")) << c.told;
  }
}

}  // namespace
}  // namespace tenvora
