/*
 * Tests the CSV export helpers. CsvText writes a UTF-8 byte-order mark, CRLF line ends and quotes
 * only where needed, and a strict reader gets the same cells back. Date and amount cells are
 * written in spreadsheet form, and text that would begin a formula is guarded with an apostrophe,
 * with the quoting applied after the apostrophe.
 */
#include "common/csv.h"

#include <gtest/gtest.h>

#include "support/csv_read.h"

namespace tenvora {
namespace {

TEST(CsvTest, QuotesOnlyFieldsThatNeedItAndReadsBackExactly) {
  const CsvTable table{{"Name", "Memo"},
                       {{"plain", "a, b"},
                        {"He said \"hi\"", "two\r\nlines"},
                        {"", "lone\nfeed"},
                        {"Zoë Ångström", " padded "},
                        {"\"", ","}}};
  // Only fields with a comma, quote, CR or LF are quoted, and inner quotes are doubled. Leading
  // and trailing spaces and non-ASCII letters pass unquoted.
  const std::string text = CsvText(table);
  EXPECT_EQ(text,
            "\xEF\xBB\xBF"
            "Name,Memo\r\n"
            "plain,\"a, b\"\r\n"
            "\"He said \"\"hi\"\"\",\"two\r\nlines\"\r\n"
            ",\"lone\nfeed\"\r\n"
            "Zoë Ångström, padded \r\n"
            "\"\"\"\",\",\"\r\n");
  testing::CsvRows expected = {table.header};
  for (const CsvRow& row : table.rows) expected.push_back(row);
  // The strict reader must return the header and every row exactly, including embedded line
  // breaks.
  EXPECT_EQ(testing::ReadCsvStrict(text), expected);
}

TEST(CsvTest, DatesAndAmountsInSpreadsheetForm) {
  EXPECT_EQ(CsvDate(Date{2001, 3, 7}), "2001-03-07");
  // Typed dates that parse become ISO dates, e.g. "3-8-01  " gives 2001-03-08. A date that does
  // not exist, like 02/30/2001, or one that does not parse, stays as typed.
  const std::pair<const char*, const char*> dates[] = {
      {"03/07/2001", "2001-03-07"}, {"3-8-01  ", "2001-03-08"}, {"March 15, 2001", "2001-03-15"},
      {"02/30/2001", "02/30/2001"}, {"soon", "soon"},           {"", ""}};
  for (const auto& [typed, csv] : dates) EXPECT_EQ(CsvDateText(typed), csv) << typed;

  // Money is held in ten-thousandths, so 12345000 is 1234.50. A half cent (50) rounds away from
  // zero to 0.01 or -0.01, while -49 rounds to 0.00 with no minus sign.
  const std::pair<int64_t, const char*> amounts[] = {{12345000, "1234.50"}, {-1500000, "-150.00"},
                                                     {0, "0.00"},           {50, "0.01"},
                                                     {-50, "-0.01"},        {-49, "0.00"}};
  for (const auto& [ten_thousandths, csv] : amounts) {
    EXPECT_EQ(CsvAmount(Money::FromTenThousandths(ten_thousandths)), csv) << ten_thousandths;
  }
  // Typed amounts drop "$", thousands commas and surrounding spaces and get two decimals; text
  // that is no amount stays as typed.
  EXPECT_EQ(CsvTypedAmount("$1,200"), "1200.00");
  EXPECT_EQ(CsvTypedAmount(" 450.5 "), "450.50");
  EXPECT_EQ(CsvTypedAmount("ask Bob"), "ask Bob");
}

// A text cell that would begin a formula gets an apostrophe; numbers and dates are written as
// such, and a typed date or amount that is none is a guarded text cell.
TEST(CsvTest, CellsThatWouldBeginAFormulaAreGuarded) {
  // A leading "=", "+", "-", "@", tab or CR gets an apostrophe, even in "-12.50", because a text
  // cell is always text. A sign later in the text, a leading space or an existing apostrophe adds
  // none.
  const std::pair<const char*, const char*> texts[] = {{"=SUM(A1)", "'=SUM(A1)"},
                                                       {"+1", "'+1"},
                                                       {"-x", "'-x"},
                                                       {"@a", "'@a"},
                                                       {"\tx", "'\tx"},
                                                       {"\rx", "'\rx"},
                                                       {"Smith", "Smith"},
                                                       {"", ""},
                                                       {"a=b", "a=b"},
                                                       {"'quoted", "'quoted"},
                                                       {" =1", " =1"},
                                                       {"-12.50", "'-12.50"}};
  for (const auto& [text, cell] : texts) EXPECT_EQ(CsvTextCell(text), cell) << text;

  // Here "-12.50" and "+1" are amounts and are written as numbers. Text that is no amount and
  // starts like a formula is guarded as a text cell.
  const std::pair<const char*, const char*> typed_amounts[] = {
      {"-12.50", "-12.50"}, {"+1", "1.00"}, {"$1,200", "1200.00"}, {"-x", "'-x"},
      {"=1+2", "'=1+2"},    {"@a", "'@a"},  {"ask Bob", "ask Bob"}};
  for (const auto& [typed, cell] : typed_amounts) EXPECT_EQ(CsvTypedAmount(typed), cell) << typed;

  const std::pair<const char*, const char*> typed_dates[] = {
      {"-3/7/2001", "'-3/7/2001"}, {"=NOW()", "'=NOW()"}, {"3/7/2001", "2001-03-07"}};
  for (const auto& [typed, cell] : typed_dates) EXPECT_EQ(CsvDateText(typed), cell) << typed;

  // The quoting still applies to what the apostrophe leads.
  std::string row;
  // "'=1,2" is quoted for its comma and "'\rx" for its CR. The amount -1250 cents is written bare
  // as -12.50.
  AppendCsvRow(row, {CsvTextCell("=1,2"), CsvTextCell("\rx"), CsvAmount(Money::FromCents(-1250))});
  EXPECT_EQ(row, "\"'=1,2\",\"'\rx\",-12.50\r\n");
}

}  // namespace
}  // namespace tenvora
