/*
 * Tests RegisterSearch's Find over a register written to a temporary data directory: which
 * transaction and field hold a text regardless of case, whether the search wrapped past an end,
 * and that text with no match returns number 0. The fixture writes kRegister once per test, and
 * its Find helper passes the register's count, a starting transaction, a direction and a block
 * size. One test checks Find against the cells RegisterModel shows, for every start, both
 * directions and several block sizes, with accents ignored. A second register checks typed amounts
 * in many forms and accents either way, and another checks that RegisterAmountText matches
 * FormatMoney with "$0.00".
 */
#include "transactions/register_find.h"

#include <gtest/gtest.h>

#include <QString>

#include "common/format.h"
#include "reports/report_data.h"
#include "support/temp_data_dir.h"
#include "transactions/register_model.h"

namespace tenvora {
namespace {

using testing::Txn;

// Accented names, a memo that fills its 50 bytes, amounts of every sign.
const std::vector<Txn> kRegister = {
    {"José Ñúñez", "I", "03/07/2001", 123450, "March Payment", "Rents Received", "12B"},
    {"Ace Hardware", "E", "3/8/2001", 4599, "Faucet washers", "Repairs", ""},
    {"ÉLODIE Brun", "D", "03-09-2001", -15000, "Deposit Refund", "Deposit", "7"},
    {"Ann Lee", "I", "April 2, 2001", 60000, std::string(48, 'x') + "ab", "cdRents", "Cour"},
    {"City Water Dept", "E", "04/05/2001", 9999, "Water", "Utilities", "Ørsted 3"},
    {"Ann Lee", "I", "05/01/2001", 60000, "May Payment", "Rents Received", "Cour"},
};

// Each test gets its own temporary directory, and the constructor writes kRegister into it before
// any test body runs.
class RegisterFindTest : public ::testing::Test {
 protected:
  RegisterFindTest() { testing::WriteRegister(tmp_, kRegister); }
  DataDir Dir() const { return DataDir(tmp_.Path()); }
  // From 0 means no current transaction. The default block of 2048 is far more than the six
  // records, so the whole register is one block unless a test passes a smaller one.
  FoundTransaction Find(std::string_view text, int32_t from,
                        FindDirection direction = FindDirection::kNext, int32_t block = 2048) {
    return RegisterSearch(text).Find(Dir(), static_cast<int32_t>(kRegister.size()), from, direction,
                                     block);
  }
  testing::TempDataDir tmp_;
};

TEST_F(RegisterFindTest, AmountTextIsTheGridsFormat) {
  // Values are ten thousandths: 49 and 50 sit on either side of half a cent, 99999999995 is a half
  // cent that carries into a new digit, and the INT64 ends test the extremes.
  const int64_t amounts[] = {0,
                             1,
                             49,
                             50,
                             -49,
                             -50,
                             12345,
                             -1500000,
                             12345000,
                             999999999,
                             INT64_MAX,
                             INT64_MIN,
                             -1,
                             99999999995,
                             100000000000000,
                             -100000000000049};
  for (const int64_t value : amounts) {
    const Money amount = Money::FromTenThousandths(value);
    EXPECT_EQ(RegisterAmountText(amount), FormatMoney(amount, "$0.00")) << value;
  }
}

TEST_F(RegisterFindTest, EachFieldWithoutRegardToCase) {
  struct Case {
    const char* text;
    int32_t number;
    FoundField field;
  };
  // Every case starts from 0, so the number is the first transaction holding the text. "1234.5" is
  // matched against the grid's amount text, "xab" against the end of a memo that fills its 50
  // bytes, and "cdrents" against the start of the category stored right after it.
  const Case cases[] = {
      {"3/8/2001", 2, FoundField::kDate},   {"april", 4, FoundField::kDate},
      {"HARDWARE", 2, FoundField::kPayee},  {"josé ñ", 1, FoundField::kPayee},
      {"élodie", 3, FoundField::kPayee},    {"$45.99", 2, FoundField::kAmount},
      {"-$150", 3, FoundField::kAmount},    {"1234.5", 1, FoundField::kAmount},
      {"12b", 1, FoundField::kUnit},        {"ørsted", 5, FoundField::kUnit},
      {"UTILIT", 5, FoundField::kCategory}, {"washers", 2, FoundField::kMemo},
      {"xab", 4, FoundField::kMemo},        {"cdrents", 4, FoundField::kCategory},
  };
  for (const Case& c : cases) {
    const FoundTransaction found = Find(c.text, 0);
    EXPECT_EQ(found.number, c.number) << c.text;
    EXPECT_EQ(found.field, c.field) << c.text;
    EXPECT_FALSE(found.wrapped) << c.text;
  }
}

TEST_F(RegisterFindTest, NoMatchAcrossFieldsOrForTextTheRegisterCannotHold) {
  // A memo that fills its width runs straight into the category in the record's bytes.
  EXPECT_EQ(Find("abcd", 0).number, 0);
  // Starting from 3, a text absent from every field still returns 0 after going all the way round.
  EXPECT_EQ(Find("nowhere", 3).number, 0);
  // The register cannot store this character, so no field can hold it.
  EXPECT_EQ(Find("雨", 0).number, 0);
  // An empty text finds nothing rather than matching every transaction.
  EXPECT_EQ(Find("", 0).number, 0);
}

TEST_F(RegisterFindTest, WrapsAroundBothWaysWithTheCurrentLast) {
  // "ann lee" is 4 and 6.
  EXPECT_EQ(Find("ann lee", 4).number, 6);
  // From the last match, going on past the end wraps to 4 and reports the wrap.
  const FoundTransaction wrapped = Find("ann lee", 6);
  EXPECT_EQ(wrapped.number, 4);
  EXPECT_TRUE(wrapped.wrapped);
  EXPECT_EQ(Find("ann lee", 6, FindDirection::kPrevious).number, 4);
  // Going back from 0 starts from the end, so 6 is found without a wrap.
  EXPECT_EQ(Find("ann lee", 0, FindDirection::kPrevious).number, 6);
  // Going back from 4 passes the start and wraps round to 6.
  const FoundTransaction back = Find("ann lee", 4, FindDirection::kPrevious);
  EXPECT_EQ(back.number, 6);
  EXPECT_TRUE(back.wrapped);
  // The only match is the current transaction: found again after going round.
  const FoundTransaction self = Find("hardware", 2);
  EXPECT_EQ(self.number, 2);
  EXPECT_TRUE(self.wrapped);
}

// A text as a person reads it: the accents taken off its letters.
QString Plain(const QString& text) {
  // NFD splits a letter such as "É" into "E" plus a combining accent, and the marks are dropped,
  // so "ÉL" and "el" compare equal once case is ignored.
  QString plain;
  for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
    if (!c.isMark()) plain += c;
  }
  return plain;
}

// Every start, both ways, any block size: the same as looking at each cell the grid shows,
// accents aside.
TEST_F(RegisterFindTest, AgreesWithTheGridsCellsAcrossBlocks) {
  RegisterModel model;
  model.SetRegister(Dir(), static_cast<int32_t>(kRegister.size()));
  const auto count = static_cast<int32_t>(kRegister.size());
  const char* const texts[] = {"ann", "$6", "200", "e", "ÉL", "rents", "0"};
  for (const char* text : texts) {
    auto matches = [&](int32_t n) {
      // A transaction matches if any column from kDate up to kColumnCount shows the text, which
      // mirrors what Find must match.
      for (int column = RegisterModel::kDate; column < RegisterModel::kColumnCount; ++column) {
        if (Plain(model.CellText(n, column))
                .contains(Plain(QString::fromUtf8(text)), Qt::CaseInsensitive)) {
          return true;
        }
      }
      return false;
    };
    for (const int32_t block : {1, 2, 4, 2048}) {
      for (int32_t from = 0; from <= count; ++from) {
        for (const FindDirection direction : {FindDirection::kNext, FindDirection::kPrevious}) {
          int32_t expected = 0;
          // The expected match is the first of count steps from the start. The last step lands on
          // the start itself, so the current transaction is checked last.
          for (int32_t step = 1; step <= count && !expected; ++step) {
            const int32_t start =
                from == 0 && direction == FindDirection::kPrevious ? count + 1 : from;
            int32_t n = direction == FindDirection::kNext ? start + step : start - step;
            // Maps any step into 1..count. With count 6, n = 0 becomes ((-1 % 6) + 6) % 6 + 1 = 6,
            // and n = 7 becomes 1.
            n = ((n - 1) % count + count) % count + 1;
            if (matches(n)) expected = n;
          }
          EXPECT_EQ(Find(text, from, direction, block).number, expected)
              << text << " from " << from << " block " << block;
        }
      }
    }
  }
}

// Letters match with or without their accents, either way round, and a typed amount finds
// the amount however it is written; the search starts after transaction `from`.
TEST(RegisterFindAsTypedTest, AccentsEitherWayAndAmountsHoweverWritten) {
  testing::TempDataDir tmp;
  testing::WriteRegister(
      tmp, {
               {"Zoë Adams", "I", "03/01/2001", 120000, "March Payment", "Rents Received", "A1"},
               {"Zoe Brown", "I", "03/02/2001", 95000, "March Payment", "Rents Received", "A2"},
               {"Ace", "E", "03/03/2001", -120000, "Overcharge", "Repairs", "Ørsted"},
               {"Dvorak Ltd", "E", "03/04/2001", 1120000, "Roof", "Repairs", ""},
               {"Renée Côté", "D", "03/05/2001", 50000, "Crème", "Deposit", "B2"},
               {"Sam", "E", "03/06/2001", 4599, "1,200 sq ft", "Supplies", ""},
           });
  struct Case {
    const char* text;
    int32_t from;
    int32_t number;
    FoundField field;
  };
  // Stored amounts are cents, so 120000 is 1,200.00. The unsigned "$1,200.00" from 1 finds the
  // -1,200.00 of transaction 3, while "-1,200" from 0 skips the positive 1 and finds 3. "1,200"
  // from 4 reaches the memo of 6 before any amount, and "Dvořák" finds the plain "Dvorak".
  const Case cases[] = {
      {"zoe", 0, 1, FoundField::kPayee},        {"zoe", 1, 2, FoundField::kPayee},
      {"Zoë", 1, 2, FoundField::kPayee},        {"ZOË", 0, 1, FoundField::kPayee},
      {"renee cote", 0, 5, FoundField::kPayee}, {"RENÉE", 0, 5, FoundField::kPayee},
      {"crême", 0, 5, FoundField::kMemo},       {"orsted", 0, 3, FoundField::kUnit},
      {"ØRSTED", 0, 3, FoundField::kUnit},      {"Dvořák", 0, 4, FoundField::kPayee},
      {"1,200", 0, 1, FoundField::kAmount},     {"$1,200.00", 0, 1, FoundField::kAmount},
      {"1200", 0, 1, FoundField::kAmount},      {"1200.00", 0, 1, FoundField::kAmount},
      {"$1200", 0, 1, FoundField::kAmount},     {"+1,200.000", 0, 1, FoundField::kAmount},
      {" 1,200 ", 0, 1, FoundField::kAmount},   {"$1,200.00", 1, 3, FoundField::kAmount},
      {"-1,200", 0, 3, FoundField::kAmount},    {"$-1,200.00", 0, 3, FoundField::kAmount},
      {"-$1,200", 0, 3, FoundField::kAmount},   {"11,200", 0, 4, FoundField::kAmount},
      {"1,200", 4, 6, FoundField::kMemo},       {"1,200 sq", 0, 6, FoundField::kMemo},
      {"1,200.01", 0, 0, FoundField::kNone},    {"-1,200", 3, 3, FoundField::kAmount},
  };
  for (const Case& c : cases) {
    const FoundTransaction found =
        RegisterSearch(c.text).Find(DataDir(tmp.Path()), 6, c.from, FindDirection::kNext);
    EXPECT_EQ(found.number, c.number) << c.text << " from " << c.from;
    EXPECT_EQ(found.field, c.field) << c.text << " from " << c.from;
  }
}

// With one transaction, from 0 finds it without a wrap in either direction, and from 1 finds it
// again only by wrapping.
TEST(RegisterFindSingleTest, OneTransaction) {
  testing::TempDataDir tmp;
  testing::WriteRegister(tmp, {{"Solo Tenant", "I", "1/2/2003", 100, "Only", "Misc", "A"}});
  const RegisterSearch search("solo");
  for (const FindDirection direction : {FindDirection::kNext, FindDirection::kPrevious}) {
    const FoundTransaction first = search.Find(DataDir(tmp.Path()), 1, 0, direction);
    EXPECT_EQ(first.number, 1);
    EXPECT_FALSE(first.wrapped);
    const FoundTransaction again = search.Find(DataDir(tmp.Path()), 1, 1, direction);
    EXPECT_EQ(again.number, 1);
    EXPECT_TRUE(again.wrapped);
  }
  EXPECT_EQ(RegisterSearch("duo").Find(DataDir(tmp.Path()), 1, 1, FindDirection::kNext).number, 0);
}

}  // namespace
}  // namespace tenvora
