/*
 * Tests the register scan's date check and its walk over the register. StoredDateWithin is given
 * each date form as stored, padded with blanks, against March 2001. ScanRegisterWithin runs over
 * 5000 written records and must hand the callback each record in range once, in number order.
 */
#include "reports/register_scan.h"

#include <gtest/gtest.h>

#include "reports/report_data.h"

namespace tenvora {
namespace {

TEST(StoredDateWithinTest, EveryDateFormAndTheRangeEnds) {
  const DateRange march{Date{2001, 3, 1}, Date{2001, 3, 31}};
  const std::pair<const char*, bool> cases[] = {
      {"03/01/2001", true},     {"3/31/2001", true},       {"03-15-2001", true},
      {"March 15, 2001", true}, {"Mar-5-2001", true},      {"2001-03-05", true},
      {"3/5/01", true},         {"5-Mar-2001", true},      {"02/28/2001", false},
      {"04/01/2001", false},    {"03/01/2002", false},     {"02/30/2001", false},
      {"1/1/20011", false},     {"3/5/1", true},           {"", false},
      {"not a date", false},    {"03/05/2001 junk", false}};
  for (const auto& [text, within] : cases) {
    // As stored: padded with blanks to the field's width.
    std::string field(text);
    // Trailing text other than blanks, a day the month lacks, and a five-digit year must all fail.
    field.resize(kTransDateWidth, ' ');
    Date date;
    EXPECT_EQ(StoredDateWithin(field, march, &date), within) << text;
  }
  Date date;
  ASSERT_TRUE(StoredDateWithin("  March 31, 2001    ", march, &date));
  EXPECT_EQ(date, (Date{2001, 3, 31}));
}

TEST(ScanRegisterTest, EveryRecordOnceInOrderAcrossPieces) {
  testing::TempDataDir dir;
  std::vector<testing::Txn> txns;
  // Odd i are dated in March, so 1, 3, … 4999 are expected; every i not divisible by 3 gets unit
  // A1.
  for (int i = 1; i <= 5000; ++i) {
    txns.push_back({"P" + std::to_string(i), "I", i % 2 ? "03/10/2001" : "04/10/2001", i, "", "",
                    i % 3 ? "A1" : ""});
  }
  testing::WriteRegister(dir, txns);
  std::vector<int32_t> numbers;
  int with_unit = 0;
  const ScanStatus status =
      ScanRegisterWithin(DataDir(dir.Path()), {Date{2001, 3, 1}, Date{2001, 3, 31}},
                         [&](const ScannedTransaction& t, Date) {
                           numbers.push_back(t.number);
                           with_unit += t.UnitId() == "A1";
                         });
  // The count covers every record read, 5000, not only the 2500 in range.
  EXPECT_EQ(status.count, 5000);
  EXPECT_TRUE(status.readable);
  ASSERT_EQ(numbers.size(), 2500u);
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], 2 * i + 1);
  EXPECT_EQ(with_unit, 1667);  // the odd numbers that are not multiples of 3
}

}  // namespace
}  // namespace tenvora
