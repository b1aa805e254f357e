/*
 * Tests reading bank statements: OFX and QFX files through ReadOfxStatement, raw CSV rows through
 * ReadCsvRows, CSV statements shaped by a BankMapping through ReadCsvStatement, single bank
 * amounts and dates, and mappings kept in BankMaps.Dat. Most tests walk a table of cases and
 * compare whole rendered lines, so one mismatch shows every field at once. Failure cases check the
 * exact message, which names the file and line and ends "Nothing was imported.", and that a failed
 * read keeps no lines. The mapping file test saves, rereads, replaces and refuses mappings in that
 * order against one temporary data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format.h"
#include "statements/bank_maps.h"
#include "statements/csv_reader.h"
#include "statements/ofx_statement.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// A statement line as one comparable text.
std::string Show(const StatementLine& line) {
  // Joins every field with "|": the date as mm/dd/yyyy, the amount with two decimals, then bank id
  // and source line, so a CSV line with no bank id reads like "03/01/2026|LINDA
  // KOWALSKI|rent|1250.00||2".
  return FormatDate(line.date, "mm/dd/yyyy") + "|" + line.name + "|" + line.memo + "|" +
         FormatMoney(line.amount, "0.00") + "|" + line.bank_id + "|" + std::to_string(line.line);
}

// Keeps the statement's order, so comparisons also check that lines come out in file order.
std::vector<std::string> Shown(const Statement& statement) {
  std::vector<std::string> shown;
  for (const StatementLine& line : statement.lines) shown.push_back(Show(line));
  return shown;
}

// Prefixes the folder given by the TENVORA_STATEMENT_FIXTURES macro.
std::string Fixture(const char* name) {
  return std::string(TENVORA_STATEMENT_FIXTURES) + "/" + name;
}

TEST(OfxStatementTest, ReadsVersionOneTwoAndQfxThroughLibofx) {
  struct Case {
    const char* file;
    const char* account;
    std::vector<std::string> lines;
  };
  // The last field of each expected line is the fixture's line number for that transaction, e.g.
  // 18 to 20 for the three checking entries.
  const Case cases[] = {
      // SGML with Windows-1252 text, an entity and a run of blanks kept as the bank sent it.
      {"checking_v1.ofx",
       "021000021  5550001234",
       {"03/03/2026|LINDA KOWALSKI|RENT MARCH|850.00|A1001|18",
        "03/05/2026|Smith & Sons Plumbing|Invoice 77|-123.45|A1002|19",
        "03/07/2026|Caf\u00e9  Ren\u00e9e|Meeting|-60.00|A1003|20"}},
      // XML in UTF-8.
      {"savings_v2.ofx",
       "021000021  7770009999",
       {"04/02/2026|Zo\u00eb M\u00fcller|April rent|912.50|X-2001|9",
        "04/06/2026|Hardware & Paint Co|Supplies|-42.10|X-2002|10"}},
      // A card statement with time zones on its dates.
      {"card.qfx",
       "4111000011112222",
       {"05/12/2026|HOME DEPOT #123|Light bulbs|-19.99|Q-77|16",
        "05/15/2026|HOME DEPOT #123|Return|19.99|Q-78|17"}},
  };
  for (const Case& c : cases) {
    // The second argument is the name shown in messages, kept apart from the full path.
    StatementRead read = ReadOfxStatement(Fixture(c.file), c.file);
    ASSERT_TRUE(read.ok) << c.file << ": " << read.error;
    EXPECT_EQ(read.statement.account, c.account) << c.file;
    EXPECT_EQ(Shown(read.statement), c.lines) << c.file;
  }
}

TEST(OfxStatementTest, BadFilesNameTheFileAndLine) {
  TempDataDir tmp;
  const std::string header =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
      "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
  const std::string open =
      "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
      "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
      "<BANKTRANLIST><DTSTART>20260301<DTEND>20260310\r\n";
  const std::string close = "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
  // A readable transaction placed beside the bad one shows that one good entry does not save the
  // file: the whole read is refused.
  const std::string good =
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260305<TRNAMT>-1.00<FITID>1<NAME>A</STMTTRN>\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty.ofx", "", "empty.ofx, line 1: the file is empty. Nothing was imported."},
      {"letter.ofx", "Dear Sir,\r\nplease find enclosed\r\n",
       "letter.ofx, line 1: this is not an OFX or QFX bank statement. Nothing was imported."},
      {"bad_amount.ofx",
       header + open + good +
           "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260306<TRNAMT>lots<FITID>2<NAME>B</STMTTRN>\r\n" +
           close,
       "bad_amount.ofx, line 15: the transaction's date or amount cannot be read. Nothing was "
       "imported."},
      {"bad_date.ofx",
       header + open +
           "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>soon<TRNAMT>-2.00<FITID>2<NAME>B</STMTTRN>\r\n" +
           good + close,
       "bad_date.ofx, line 14: the transaction's date or amount cannot be read. Nothing was "
       "imported."},
      {"no_lines.ofx", header + open + close,
       "no_lines.ofx, line 1: the statement holds no transactions. Nothing was imported."},
  };
  for (const Case& c : cases) {
    tmp.Write(c.name, c.bytes);
    StatementRead read = ReadOfxStatement(tmp / c.name, c.name);
    EXPECT_FALSE(read.ok) << c.name;
    EXPECT_EQ(read.error, c.error) << c.name;
    // A refused read must hand back no partial statement.
    EXPECT_TRUE(read.statement.lines.empty()) << c.name;
  }
}

TEST(CsvReaderTest, QuotedFieldsSeparatorsAndLineEnds) {
  struct Case {
    std::string bytes;
    char separator;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"a,b,c\r\n1,2,3\r\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}, {1, 2}},
      // Quotes keep separators and line breaks; a doubled quote is one; LF and lone CR end lines.
      {"\"x,y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\rlast,",
       ',',
       {{"x,y", "say \"hi\""}, {"two\nlines", "z"}, {"last", ""}},
       {1, 2, 4}},
      // Blank lines are skipped; a byte-order mark is dropped; blanks before a quote are not text.
      {"\xEF\xBB\xBFh1;h2\r\n\r\n  \"q\" ;b\r\n", ';', {{"h1", "h2"}, {"q ", "b"}}, {1, 3}},
      {"a\tb\n", '\t', {{"a", "b"}}, {1}},
  };
  for (const Case& c : cases) {
    CsvParse parse = ReadCsvRows(c.bytes, c.separator);
    ASSERT_TRUE(parse.error.empty()) << c.bytes;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    for (const CsvRow& row : parse.rows) {
      rows.push_back(row.fields);
      lines.push_back(row.line);
    }
    EXPECT_EQ(rows, c.rows) << c.bytes;
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
  CsvParse open = ReadCsvRows("a,b\r\n1,\"never\r\nclosed\r\n", ',');
  EXPECT_EQ(open.error, "a quoted field is not closed");
  EXPECT_EQ(open.error_line, 2);
}

TEST(BankMappingTest, ReadsStatementsTheWayEachBankWritesThem) {
  // Columns count from 1 and 0 means unused; unset fields take the defaults seen in the saved file
  // below: date order MDY, a header skipped, comma separator, UTF-8.
  BankMapping signed_amount;
  signed_amount.name = "First Bank";
  signed_amount.date_column = 1;
  signed_amount.payee_column = 2;
  signed_amount.memo_column = 4;
  signed_amount.amount_column = 3;

  // Amounts come from a debit column 4 and a credit column 5; a debit is made negative whether or
  // not it carries a minus, so "19.99" and "-5.00" both become outflows.
  BankMapping debit_credit;
  debit_credit.name = "Credit Union";
  debit_credit.date_column = 2;
  debit_credit.payee_column = 3;
  debit_credit.amount_column = 0;
  debit_credit.debit_column = 4;
  debit_credit.credit_column = 5;
  debit_credit.date_order = DateOrder::kDayMonthYear;
  debit_credit.skip_header = false;
  debit_credit.separator = ';';
  debit_credit.encoding = TextEncoding::kWindows1252;

  // Copies signed_amount's columns, then reads dates year first and drops the memo, which shows as
  // an empty memo field.
  BankMapping year_first = signed_amount;
  year_first.date_order = DateOrder::kYearMonthDay;
  year_first.memo_column = 0;

  struct Case {
    const BankMapping* mapping;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Covers "3/1/2026" and "03/02/26" both reaching four-digit years, a quoted "1,250.00" with
  // grouping, and "(2.50)" as -2.50; line numbers start at 2 because the header line is skipped.
  const Case cases[] = {
      {&signed_amount,
       "Date,Description,Amount,Memo\r\n3/1/2026,LINDA KOWALSKI,\"1,250.00\",rent\r\n"
       "03/02/26,\"Smith, Jones & Co\",-45.1,\"fix, sink\"\r\n03/04/2026,Bank fee,(2.50),\r\n",
       {"03/01/2026|LINDA KOWALSKI|rent|1250.00||2",
        "03/02/2026|Smith, Jones & Co|fix, sink|-45.10||3", "03/04/2026|Bank fee||-2.50||4"}},
      // Day first, no header, Windows-1252 names, debits with or without a minus.
      {&debit_credit,
       "x;05/03/2026;Jos\xE9 Pe\xF1"
       "a;;800,00\r\n"
       "x;06.03.2026;B\xFCro Supply;19.99;\r\nx;7-3-26;Refund;-5.00;\r\n",
       {}},
      {&year_first,
       "Date,Payee,Amount\n2026-03-09,$ store,$12.00\n2026/3/10,Other,12.5-\n",
       {"03/09/2026|$ store||12.00||2", "03/10/2026|Other||-12.50||3"}},
  };
  for (const Case& c : cases) {
    StatementRead read = ReadCsvStatement(c.bytes, *c.mapping, "bank.csv");
    if (c.mapping == &debit_credit) {
      // "800,00" is no amount with a decimal point: the line and the text are named.
      EXPECT_FALSE(read.ok);
      EXPECT_EQ(read.error,
                "bank.csv, line 1: the amount \"800,00\" cannot be read. Nothing was imported.");
      continue;
    }
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(Shown(read.statement), c.lines);
  }
  // The same rows with "800.00" read fully; the three dates use "/", "." and "-" separators and a
  // two-digit year.
  StatementRead read = ReadCsvStatement(
      "x;05/03/2026;Jos\xE9 Pe\xF1"
      "a;;800.00\r\nx;06.03.2026;B\xFCro Supply;19.99;\r\n"
      "x;7-3-26;Refund;-5.00;\r\n",
      debit_credit, "union.csv");
  ASSERT_TRUE(read.ok) << read.error;
  // The Windows-1252 bytes 0xE9, 0xF1 and 0xFC come out as é, ñ and ü.
  EXPECT_EQ(Shown(read.statement),
            (std::vector<std::string>{"03/05/2026|Jos\u00e9 Pe\u00f1a||800.00||1",
                                      "03/06/2026|B\u00fcro Supply||-19.99||2",
                                      "03/07/2026|Refund||-5.00||3"}));
}

TEST(BankMappingTest, BadLinesNameTheFileAndLine) {
  // Only the name is set, so the default columns date 1, payee 2, amount 3 apply.
  BankMapping mapping;
  mapping.name = "m";
  struct Case {
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"", "s.csv, line 1: the file holds no statement lines. Nothing was imported."},
      {"Date,Payee,Amount\r\n",
       "s.csv, line 2: the file holds no statement lines. Nothing was imported."},
      {"Date,Payee,Amount\r\n1/2/2026,A,1\r\n2/30/2026,B,2\r\n",
       "s.csv, line 3: the date \"2/30/2026\" cannot be read. Nothing was imported."},
      {"Date,Payee,Amount\r\n1/2/2026,A,1\r\n\r\n1/3/2026,B,12abc\r\n",
       "s.csv, line 4: the amount \"12abc\" cannot be read. Nothing was imported."},
      {"Date,Payee,Amount\r\n1/2/2026,A\r\n",
       "s.csv, line 2: the line has 2 columns where the mapping needs 3. Nothing was imported."},
      {"Date,Payee,Amount\r\n1/2/2026,\"A,1\r\n",
       "s.csv, line 2: a quoted field is not closed. Nothing was imported."},
      // A picture is no statement either.
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "s.csv, line 2: the line has 1 column where the mapping needs 3. Nothing was imported."},
  };
  for (const Case& c : cases) {
    StatementRead read = ReadCsvStatement(c.bytes, mapping, "s.csv");
    EXPECT_FALSE(read.ok) << c.bytes;
    EXPECT_EQ(read.error, c.error) << c.bytes;
  }
}

TEST(BankMappingTest, AmountsAndDatesAsBanksWriteThem) {
  // nullptr marks text that must be refused: a decimal comma, two points, empty text, a doubled
  // minus and a leading comma.
  const std::pair<const char*, const char*> amounts[] = {
      {"12", "12.00"},     {"-45.10", "-45.10"}, {"1,234.56", "1234.56"}, {"$1,200", "1200.00"},
      {"(3.00)", "-3.00"}, {"3.00-", "-3.00"},   {"+7.5", "7.50"},        {"-$4", "-4.00"},
      {"12,34", nullptr},  {"1.2.3", nullptr},   {"", nullptr},           {"abc", nullptr},
      {"--1", nullptr},    {",100", nullptr},
  };
  for (auto [text, want] : amounts) {
    std::optional<Money> amount = ParseBankAmount(text);
    if (!want) {
      EXPECT_FALSE(amount) << text;
    } else {
      ASSERT_TRUE(amount) << text;
      EXPECT_EQ(FormatMoney(*amount, "0.00"), want) << text;
    }
  }
  struct DateCase {
    const char* text;
    DateOrder order;
    const char* want;
  };
  // "99" becomes 1999 here while "26" became 2026 above; 2026 is no leap year, so February 29 is
  // refused, as are a month of 13, a missing year and a trailing time.
  const DateCase dates[] = {
      {"3/4/2026", DateOrder::kMonthDayYear, "03/04/2026"},
      {"3/4/2026", DateOrder::kDayMonthYear, "04/03/2026"},
      {"31.12.99", DateOrder::kDayMonthYear, "12/31/1999"},
      {"2026-02-28", DateOrder::kYearMonthDay, "02/28/2026"},
      {"2026-02-29", DateOrder::kYearMonthDay, nullptr},
      {"13/1/2026", DateOrder::kMonthDayYear, nullptr},
      {"3/4", DateOrder::kMonthDayYear, nullptr},
      {"3/4/2026 10:00", DateOrder::kMonthDayYear, nullptr},
  };
  for (const DateCase& c : dates) {
    std::optional<Date> date = ParseOrderedDate(c.text, c.order);
    if (!c.want) {
      EXPECT_FALSE(date) << c.text;
    } else {
      ASSERT_TRUE(date) << c.text;
      EXPECT_EQ(FormatDate(*date, "mm/dd/yyyy"), c.want) << c.text;
    }
  }
}

TEST(BankMappingTest, KeptByNameInBankMapsDat) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  // Reading before any save gives no mappings and does not create the file.
  EXPECT_TRUE(ReadBankMaps(dir).empty());
  EXPECT_FALSE(tmp.Exists("BankMaps.Dat"));

  BankMapping first;
  first.name = "First Bank";
  BankMapping second;
  second.name = "Caf\u00e9 Credit Union";
  second.amount_column = 0;
  second.debit_column = 4;
  second.credit_column = 5;
  second.date_order = DateOrder::kDayMonthYear;
  second.skip_header = false;
  second.separator = '\t';
  second.encoding = TextEncoding::kWindows1252;
  ASSERT_TRUE(SaveBankMap(dir, first));
  ASSERT_TRUE(SaveBankMap(dir, second));
  // One CR LF row per mapping, every field quoted: name, date, payee, memo, amount, debit and
  // credit columns, date order, header Yes or No, separator (a tab written as "Tab"), encoding; é
  // in the name is stored as the single byte 0xE9.
  EXPECT_EQ(tmp.Read("BankMaps.Dat"),
            "\"First Bank\",\"1\",\"2\",\"0\",\"3\",\"0\",\"0\",\"MDY\",\"Yes\",\",\",\"UTF-8\"\r\n"
            "\"Caf\xE9 Credit Union\",\"1\",\"2\",\"0\",\"0\",\"4\",\"5\",\"DMY\",\"No\",\"Tab\","
            "\"Windows-1252\"\r\n");
  // Reading back gives both mappings equal and in save order.
  EXPECT_EQ(ReadBankMaps(dir), (std::vector<BankMapping>{first, second}));

  // Saving under a known name (in any case) replaces that mapping in its place.
  BankMapping changed = first;
  changed.name = "FIRST BANK";
  changed.memo_column = 4;
  // "FIRST BANK" matches "First Bank" ignoring case, so it takes that slot, first in the list,
  // with its new spelling.
  ASSERT_TRUE(SaveBankMap(dir, changed));
  EXPECT_EQ(ReadBankMaps(dir), (std::vector<BankMapping>{changed, second}));

  // A mapping that cannot work is refused and nothing is written.
  BankMapping clash = first;
  clash.name = "Clash";
  // Payee on column 1 collides with the date column 1, so the save is refused and the file stays
  // byte for byte as before.
  clash.payee_column = 1;
  const std::string before = tmp.Read("BankMaps.Dat");
  EXPECT_FALSE(SaveBankMap(dir, clash));
  EXPECT_EQ(tmp.Read("BankMaps.Dat"), before);
}

}  // namespace
}  // namespace tenvora
