/*
 * Tests schedule rules and the Schedule.Dat file. It covers how ReadScheduleRule turns a record's
 * text fields into a rule or a reason, which dates OccurrencesBetween and NextOccurrence give, how
 * damaged lines survive a parse and re-encode, and how DueOccurrences lists what is due after
 * LastDone. The fixture tests then enter chosen occurrences into the register with
 * EnterOccurrences, checking that register and schedule change together or not at all. They also
 * check that SaveSchedule and DeleteSchedule keep records they cannot read.
 */
#include "data/schedule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/format.h"
#include "data/file_store.h"
#include "data/register.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Every record built here is the same mortgage payment with id 1, so only the timing fields vary
// between cases. An empty end date or Times leaves that limit unset.
ScheduleRecord Rule(const char* every, const char* unit, const char* day, const char* first,
                    const char* end = "", const char* times = "") {
  ScheduleRecord record;
  record.ScheduleId = "1";
  record.TypeCode = "E";
  record.Payee = "First Prairie Bank";
  record.Amount = "1250.00";
  record.Category = "Mortgage Interest";
  record.Every = every;
  record.Unit = unit;
  record.Day = day;
  record.FirstDate = first;
  record.EndDate = end;
  record.Times = times;
  return record;
}

// Turning the dates into text makes a failed comparison print readable dates.
std::vector<std::string> Texts(const std::vector<Date>& dates) {
  std::vector<std::string> texts;
  for (Date date : dates) texts.push_back(ScheduleDateText(date));
  return texts;
}

// Every text passed here is a valid date, because the parse result is used without a check.
Date D(const char* text) { return *ParseDateText(text); }

struct OccurrenceCase {
  const char* name;
  ScheduleRecord record;
  std::vector<std::string> expected;
  // When ends is set, the loop asks for five dates more than expected and also checks that
  // NextOccurrence finds nothing after the last one.
  bool ends;  // nothing comes after the expected dates
};

TEST(ScheduleOccurrencesTest, DatesTheRulesName) {
  // A day past a month's end falls back to that month's last day for that month only: the 30th
  // every 3 months gives 02/28/2025, then 05/30/2025, while L gives the last day every time. Weeks
  // run Monday (1) to Sunday (7), and periods count from the week holding the first date. From
  // Wednesday 12/24/2025 that week's Monday, 12/22, is passed over, so the next is 01/05/2026. A
  // yearly Feb 29 becomes Feb 28 outside leap years.
  const std::vector<OccurrenceCase> cases = {
      {"the 31st in February and April",
       Rule("1", "M", "31", "01/31/2025"),
       {"01/31/2025", "02/28/2025", "03/31/2025", "04/30/2025", "05/31/2025"},
       false},
      {"the 31st in a leap February",
       Rule("1", "M", "31", "01/31/2024"),
       {"01/31/2024", "02/29/2024", "03/31/2024", "04/30/2024"},
       false},
      {"L in February and April",
       Rule("1", "M", "L", "01/10/2025"),
       {"01/31/2025", "02/28/2025", "03/31/2025", "04/30/2025"},
       false},
      {"L in a leap year", Rule("1", "M", "L", "02/01/2028"), {"02/29/2028", "03/31/2028"}, false},
      {"the 30th every 3 months from Nov 30",
       Rule("3", "M", "30", "11/30/2024"),
       {"11/30/2024", "02/28/2025", "05/30/2025", "08/30/2025", "11/30/2025", "02/28/2026"},
       false},
      {"L every 3 months from Nov 30",
       Rule("3", "M", "L", "11/30/2024"),
       {"11/30/2024", "02/28/2025", "05/31/2025", "08/31/2025", "11/30/2025"},
       false},
      {"a day before the first date's day starts in the next period",
       Rule("1", "M", "1", "01/15/2025"),
       {"02/01/2025", "03/01/2025"},
       false},
      {"no day: the first date's day",
       Rule("2", "M", "", "03/12/2025"),
       {"03/12/2025", "05/12/2025", "07/12/2025"},
       false},
      {"every 2 weeks on Friday across a year end",
       Rule("2", "W", "5", "12/17/2025"),
       {"12/19/2025", "01/02/2026", "01/16/2026", "01/30/2026"},
       false},
      {"every 2 weeks on Monday, first Monday before the first date passed over",
       Rule("2", "W", "1", "12/24/2025"),
       {"01/05/2026", "01/19/2026"},
       false},
      {"weekly on Sunday (7)",
       Rule("1", "W", "7", "12/29/2025"),
       {"01/04/2026", "01/11/2026"},
       false},
      {"yearly on Feb 29",
       Rule("1", "Y", "", "02/29/2024"),
       {"02/29/2024", "02/28/2025", "02/28/2026", "02/28/2027", "02/29/2028"},
       false},
      {"every 2 years on Feb 29",
       Rule("2", "Y", "", "02/29/2024"),
       {"02/29/2024", "02/28/2026", "02/29/2028"},
       false},
      {"an end date",
       Rule("1", "M", "1", "01/01/2025", "03/15/2025"),
       {"01/01/2025", "02/01/2025", "03/01/2025"},
       true},
      {"an end date on an occurrence includes it",
       Rule("1", "M", "1", "01/01/2025", "03/01/2025"),
       {"01/01/2025", "02/01/2025", "03/01/2025"},
       true},
      {"a count",
       Rule("1", "W", "3", "06/01/2025", "", "3"),
       {"06/04/2025", "06/11/2025", "06/18/2025"},
       true},
      {"a count and an end date, the end first",
       Rule("1", "M", "L", "01/01/2025", "02/28/2025", "5"),
       {"01/31/2025", "02/28/2025"},
       true},
      {"an end date before the first date",
       Rule("1", "M", "1", "01/01/2025", "12/01/2024"),
       {},
       true},
  };
  for (const OccurrenceCase& c : cases) {
    std::string why;
    const std::optional<ScheduleRule> rule = ReadScheduleRule(c.record, &why);
    ASSERT_TRUE(rule) << c.name << ": " << why;
    // For rules that end, five extra dates are allowed, so the end date, the Times count or the
    // earlier of the two must stop the list on its own.
    const std::size_t limit = c.expected.size() + (c.ends ? 5 : 0);
    EXPECT_EQ(Texts(OccurrencesBetween(*rule, std::nullopt, D("12/31/2099"), limit)), c.expected)
        << c.name;
    // The next occurrence after each one is the one that follows it.
    std::optional<Date> after;
    for (const std::string& expected : c.expected) {
      // With no after date the first occurrence comes back. Each later call passes the previous
      // result and must get the one that follows it.
      const std::optional<Date> next = NextOccurrence(*rule, after);
      ASSERT_TRUE(next) << c.name;
      EXPECT_EQ(ScheduleDateText(*next), expected) << c.name;
      after = next;
    }
    if (c.ends) {
      // After an ending rule's last date NextOccurrence returns nothing, whether EndDate or Times
      // ended it.
      EXPECT_FALSE(NextOccurrence(*rule, after)) << c.name;
    }
  }
}

TEST(ScheduleOccurrencesTest, NextOccurrenceAfterADayBetweenOccurrences) {
  const std::optional<ScheduleRule> rule = ReadScheduleRule(Rule("1", "M", "L", "01/01/2025"));
  ASSERT_TRUE(rule);
  // An after date between occurrences gives the next one. An after date equal to an occurrence
  // skips it, so 02/28 gives 03/31.
  EXPECT_EQ(ScheduleDateText(*NextOccurrence(*rule, D("02/27/2025"))), "02/28/2025");
  EXPECT_EQ(ScheduleDateText(*NextOccurrence(*rule, D("02/28/2025"))), "03/31/2025");
  // A date long before FirstDate gives the first occurrence, the last day of January 2025.
  EXPECT_EQ(ScheduleDateText(*NextOccurrence(*rule, D("06/15/1990"))), "01/31/2025");
}

TEST(ScheduleOccurrencesTest, FieldsThatDoNotMakeARule) {
  struct Bad {
    ScheduleRecord record;
    const char* why;
  };
  ScheduleRecord last_done = Rule("1", "M", "1", "01/01/2025");
  // LastDone is validated too, even though it plays no part in working out the dates.
  last_done.LastDone = "someday";
  const std::vector<Bad> cases = {
      {Rule("0", "M", "1", "01/01/2025"), "Every is not a number of 1 or more"},
      {Rule("x", "M", "1", "01/01/2025"), "Every is not a number of 1 or more"},
      {Rule("1", "D", "1", "01/01/2025"), "Unit is not M, W or Y"},
      {Rule("1", "M", "32", "01/01/2025"), "Day is not 1 to 31 or L"},
      {Rule("1", "M", "0", "01/01/2025"), "Day is not 1 to 31 or L"},
      {Rule("1", "W", "8", "01/01/2025"), "Day is not 1 to 7"},
      {Rule("1", "W", "L", "01/01/2025"), "Day is not 1 to 7"},
      {Rule("1", "M", "1", "02/30/2025"), "FirstDate is not a date"},
      {Rule("1", "M", "1", "01/01/2025", "soon"), "EndDate is not a date"},
      {Rule("1", "M", "1", "01/01/2025", "", "0"), "Times is not a number of 1 or more"},
      {last_done, "LastDone is not a date"},
  };
  // The reason text is compared exactly. Weekly rules take 1 to 7 and reject L, while monthly
  // rules take 1 to 31 or L.
  for (const Bad& c : cases) {
    std::string why;
    EXPECT_FALSE(ReadScheduleRule(c.record, &why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
  // A year's Day is unused, whatever it holds.
  EXPECT_TRUE(ReadScheduleRule(Rule("1", "Y", "99", "01/01/2025")));
}

// Three schedules, as the window writes them.
std::string ThreeSchedules(const char* mortgage_done, const char* laundry_done) {
  // Each line holds 14 quoted fields in this order: ScheduleId, TypeCode, Payee, Amount, Category,
  // unit id, Memo, Every, Unit, Day, FirstDate, EndDate, Times and LastDone, and ends with CRLF.
  // The mortgage memo has a comma inside its quotes.
  return "\"1\",\"E\",\"First Prairie Bank\",\"1250.00\",\"Mortgage Interest\",\"101\","
         "\"Mortgage, Oak Avenue\",\"1\",\"M\",\"1\",\"01/01/2025\",\"\",\"\",\"" +
         std::string(mortgage_done) +
         "\"\r\n"
         "\"2\",\"I\",\"Coin-Op Laundry Services\",\"120.00\",\"Laundry Income\",\"101\","
         "\"Laundry machines\",\"2\",\"W\",\"5\",\"03/01/2025\",\"\",\"\",\"" +
         laundry_done +
         "\"\r\n"
         "\"3\",\"E\",\"State Farm Insurance\",\"2640.00\",\"Insurance\",\"\",\"Yearly policy\","
         "\"1\",\"Y\",\"\",\"09/15/2024\",\"\",\"\",\"09/15/2024\"\r\n";
}

TEST(ScheduleFileTest, ReadsWritesAndKeepsUnreadableRecordsByteForByte) {
  const std::string damaged = "\"7\",\"E\",\"Short record\"\r\n";
  const std::string bad_every =
      "\"8\",\"E\",\"Bad\",\"5\",\"Repairs\",\"\",\"\",\"often\",\"M\",\"1\",\"01/01/2025\",\"\","
      "\"\",\"\"\r\n";
  const std::string repeated_id =
      "\"1\",\"E\",\"Twin\",\"5\",\"Repairs\",\"\",\"\",\"1\",\"M\",\"1\",\"01/01/2025\",\"\","
      "\"\",\"\"\r\n";
  const std::string bytes = ThreeSchedules("", "") + damaged + "\r\n" + bad_every + repeated_id;
  ScheduleFile file = ParseScheduleFile(bytes);
  // There are six entries: the empty line is dropped. The short record, the one with a bad Every
  // and the one repeating id 1 are all kept, marked unreadable with a reason.
  ASSERT_EQ(file.entries.size(), 6u);
  EXPECT_TRUE(file.entries[0].readable);
  EXPECT_EQ(file.entries[0].record.Memo, "Mortgage, Oak Avenue");
  EXPECT_EQ(file.entries[2].record.Payee, "State Farm Insurance");
  EXPECT_FALSE(file.entries[3].readable);
  EXPECT_EQ(file.entries[3].problem, "it has 3 fields instead of 14");
  EXPECT_FALSE(file.entries[4].readable);
  EXPECT_EQ(file.entries[4].problem, "Every is not a number of 1 or more");
  EXPECT_FALSE(file.entries[5].readable);
  EXPECT_EQ(file.entries[5].problem, "its ScheduleId is already used by an earlier schedule");
  // Find returns the first schedule with the id, not the later duplicate.
  EXPECT_EQ(file.Find("1")->record.Payee, "First Prairie Bank");
  // NextId counts on from the largest id, 8, which belongs to an unreadable entry.
  EXPECT_EQ(file.NextId(), "9");
  // An id too large to count on from: the smallest unused number is taken.
  std::string huge_id = repeated_id;
  // Replacing the byte after the opening quote turns the id into 99999999999. NextId then takes 4,
  // the smallest number not used by 1, 2 or 3.
  huge_id.replace(1, 1, "99999999999");
  EXPECT_EQ(ParseScheduleFile(ThreeSchedules("", "") + huge_id).NextId(), "4");
  // Written back: the readable ones encoded, the rest as found; the empty line dropped.
  EXPECT_EQ(EncodeScheduleFile(file.entries),
            ThreeSchedules("", "") + damaged + bad_every + repeated_id);

  // A record cut short at the end of the file keeps its own line.
  ScheduleFile cut = ParseScheduleFile(ThreeSchedules("", "") + "\"9\",\"E\"");
  // The cut record becomes a fourth entry, and writing back adds the CRLF it lacked.
  ASSERT_EQ(cut.entries.size(), 4u);
  EXPECT_EQ(EncodeScheduleFile(cut.entries), ThreeSchedules("", "") + "\"9\",\"E\"\r\n");
}

TEST(ScheduleFileTest, DueOccurrencesAcrossSeveralMissedMonthsOldestFirst) {
  const ScheduleFile file = ParseScheduleFile(ThreeSchedules("02/01/2025", "03/28/2025"));
  // The mortgage, last done 02/01, owes 03/01, 04/01 and 05/01. The laundry, every other Friday
  // and last done 03/28, owes 04/11, 04/25 and 05/09. The list is sorted by date across schedules,
  // not grouped by schedule.
  const std::vector<DueOccurrence> due = DueOccurrences(file, D("05/10/2025"));
  std::vector<std::string> listed;
  for (const DueOccurrence& occurrence : due) {
    listed.push_back(occurrence.schedule_id + " " + ScheduleDateText(occurrence.date));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"1 03/01/2025", "1 04/01/2025", "2 04/11/2025",
                                              "2 04/25/2025", "1 05/01/2025", "2 05/09/2025"}));
  // Nothing is due before its date, or again after LastDone.
  EXPECT_TRUE(
      DueOccurrences(ParseScheduleFile(ThreeSchedules("05/01/2025", "05/09/2025")), D("05/10/2025"))
          .empty());
  const ScheduleEntry& insurance = file.entries[2];
  // The insurance was last done on its first date, 09/15/2024, so it is next due a year later,
  // after the 05/10/2025 used above.
  EXPECT_EQ(ScheduleDateText(*NextDueDate(insurance)), "09/15/2025");
}

class EnterOccurrencesTest : public ::testing::Test {
 protected:
  // CreateDataFiles starts each test with an empty register; a later test reads Rent.Dat back as
  // an empty string.
  EnterOccurrencesTest() : dir_(tmp_.Path()) { CreateDataFiles(dir_); }

  // Builds one choice per due occurrence, each set to be entered with the occurrence's own date
  // and amount texts; tests edit these before passing them on.
  std::vector<OccurrenceChoice> Choices(const char* today) {
    std::vector<OccurrenceChoice> choices;
    for (const DueOccurrence& occurrence : DueOccurrences(ReadScheduleFile(dir_), D(today))) {
      choices.push_back(
          {occurrence, true, ScheduleDateText(occurrence.date), occurrence.record.Amount});
    }
    return choices;
  }

  TempDataDir tmp_;
  DataDir dir_;
};

TEST_F(EnterOccurrencesTest, EnterSkipAndEditAmountMoveLastDoneTogether) {
  tmp_.Write("Schedule.Dat", ThreeSchedules("02/01/2025", "04/25/2025"));
  std::vector<OccurrenceChoice> choices = Choices("05/10/2025");
  ASSERT_EQ(choices.size(), 4u);        // mortgage Mar, Apr, May; laundry May 9
  choices[0].amount_text = "1,300.00";  // edited
  choices[1].enter = false;             // skipped
  choices[2].date_text = "05/02/2025";  // entered a day late
  const EnterResult result = EnterOccurrences(dir_, choices);
  ASSERT_TRUE(result.saved) << result.saved.error;
  EXPECT_EQ(result.entered, 3);
  EXPECT_EQ(result.skipped, 1);
  // first is the register number given to the first entered record, which is 1 in an empty
  // register.
  EXPECT_EQ(result.first, 1);
  ASSERT_EQ(ReadTransactionCount(dir_), 3);
  const RegisterSnapshot snapshot = ReadRegister(dir_);
  struct Stored {
    const char* payee;
    const char* type;
    const char* date;
    const char* amount;
    const char* category;
    const char* memo;
    const char* unit;
  };
  // The edited amount "1,300.00" is stored as 1300.00 and the late date 05/02 is kept. Payee,
  // type, category, memo and the unit link 101 come from the schedule.
  const Stored expected[] = {
      {"First Prairie Bank", "E", "03/01/2025", "1300.00", "Mortgage Interest",
       "Mortgage, Oak Avenue", "101"},
      {"First Prairie Bank", "E", "05/02/2025", "1250.00", "Mortgage Interest",
       "Mortgage, Oak Avenue", "101"},
      {"Coin-Op Laundry Services", "I", "05/09/2025", "120.00", "Laundry Income",
       "Laundry machines", "101"},
  };
  for (int n = 1; n <= 3; ++n) {
    const TransactionRecord record = snapshot.Transaction(n);
    const Stored& want = expected[n - 1];
    EXPECT_EQ(record.TrimmedPayee(), want.payee) << n;
    EXPECT_EQ(record.TrimmedTypeCode(), want.type) << n;
    EXPECT_EQ(record.TrimmedTransDate(), want.date) << n;
    EXPECT_EQ(FormatMoney(record.Amount, "0.00"), want.amount) << n;
    EXPECT_EQ(record.TrimmedCategory(), want.category) << n;
    EXPECT_EQ(record.TrimmedMemo(), want.memo) << n;
    EXPECT_EQ(snapshot.UnitLink(n).TrimmedUnitId(), want.unit) << n;
  }
  // LastDone moved to the last occurrence listed, the skipped one included; the rest as was.
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), ThreeSchedules("05/01/2025", "05/09/2025"));
  // No Rent.Jnl is left in the folder once the entries are saved.
  EXPECT_FALSE(tmp_.Exists("Rent.Jnl"));

  // The same choices again (a second click, a stale list): nothing is entered twice.
  const EnterResult again = EnterOccurrences(dir_, choices);
  EXPECT_TRUE(again.saved);
  // The repeated list still reports success; it simply enters zero records.
  EXPECT_EQ(again.entered, 0);
  EXPECT_EQ(ReadTransactionCount(dir_), 3);
}

TEST_F(EnterOccurrencesTest, SkippingAllChangesOnlyTheSchedule) {
  tmp_.Write("Schedule.Dat", ThreeSchedules("04/01/2025", "05/09/2025"));
  // With the mortgage last done 04/01 and the laundry 05/09, only the 05/01 mortgage payment is
  // due.
  std::vector<OccurrenceChoice> choices = Choices("05/10/2025");
  ASSERT_EQ(choices.size(), 1u);
  choices[0].enter = false;
  const std::string rent = tmp_.Read("Rent.Dat");
  // Skipping still saves: the register bytes and count stay as they were, but LastDone moves to
  // 05/01.
  ASSERT_TRUE(EnterOccurrences(dir_, choices).saved);
  EXPECT_EQ(tmp_.Read("Rent.Dat"), rent);
  EXPECT_EQ(ReadTransactionCount(dir_), 0);
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), ThreeSchedules("05/01/2025", "05/09/2025"));
}

TEST_F(EnterOccurrencesTest, ARegisterThatCannotBeWrittenChangesNeitherFile) {
  const std::string schedules = ThreeSchedules("02/01/2025", "04/25/2025");
  tmp_.Write("Schedule.Dat", schedules);
  const std::vector<OccurrenceChoice> choices = Choices("05/10/2025");
  std::filesystem::remove(tmp_ / "Rent.IDX");
  // With a folder where the count file belongs, the register write fails. Nothing is saved or
  // entered, and Schedule.Dat keeps its old LastDone values, so the two files never disagree.
  std::filesystem::create_directory(tmp_ / "Rent.IDX");  // the count cannot be read
  const EnterResult result = EnterOccurrences(dir_, choices);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.entered, 0);
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), schedules);
  // Rent.Dat stays as CreateDataFiles left it, empty.
  EXPECT_EQ(tmp_.Read("Rent.Dat"), "");
}

TEST_F(EnterOccurrencesTest, UnreadableRecordsAndFilesAreNeverWrittenAway) {
  const std::string damaged = "\"4\",\"E\",\"Half a record\"\r\n";
  tmp_.Write("Schedule.Dat", damaged + ThreeSchedules("04/01/2025", "05/09/2025"));
  // Only the 05/01 mortgage payment is due, so one record is entered, and the damaged first line
  // (id 4) is written back unchanged ahead of the others.
  ASSERT_TRUE(EnterOccurrences(dir_, Choices("05/10/2025")).saved);
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), damaged + ThreeSchedules("05/01/2025", "05/09/2025"));
  EXPECT_EQ(ReadTransactionCount(dir_), 1);

  // Made and changed in the window: the damaged record stays, new ids pass it.
  ScheduleRecord water = Rule("1", "M", "20", "06/20/2025");
  water.ScheduleId.clear();
  water.Payee = "Springfield Water Dept.";
  std::string id;
  // A cleared id asks SaveSchedule for a new one. Ids 1 to 4 are in use, counting the damaged
  // line, so it gives 5.
  ASSERT_TRUE(SaveSchedule(dir_, water, &id));
  EXPECT_EQ(id, "5");
  ScheduleFile file = ReadScheduleFile(dir_);
  ASSERT_EQ(file.entries.size(), 5u);
  EXPECT_EQ(file.entries[0].raw, damaged);
  water.ScheduleId = "5";
  water.Amount = "412.60";
  water.LastDone = "12/31/2099";  // the window cannot move LastDone
  ASSERT_TRUE(SaveSchedule(dir_, water));
  file = ReadScheduleFile(dir_);
  EXPECT_EQ(file.Find("5")->record.Amount, "412.60");
  // Saving an existing id takes the window's fields but keeps the stored LastDone, which is still
  // empty.
  EXPECT_EQ(file.Find("5")->record.LastDone, "");
  ASSERT_TRUE(DeleteSchedule(dir_, "5"));
  // Deleting the new schedule leaves the file exactly as it was before the schedule was added.
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), damaged + ThreeSchedules("05/01/2025", "05/09/2025"));
  // A record that cannot be read cannot be changed either.
  ScheduleRecord damaged_change = Rule("1", "M", "1", "01/01/2025");
  damaged_change.ScheduleId = "4";
  EXPECT_FALSE(SaveSchedule(dir_, damaged_change));

  // A Schedule.Dat that cannot be read is not overwritten, and nothing is entered.
  const std::vector<OccurrenceChoice> choices = Choices("07/10/2025");
  ASSERT_FALSE(choices.empty());
  std::filesystem::rename(tmp_ / "Schedule.Dat", tmp_ / "kept");
  std::filesystem::create_directory(tmp_ / "Schedule.Dat");
  // With Schedule.Dat a folder, entering and saving both fail, the folder is not replaced, and the
  // count stays 1.
  const EnterResult refused = EnterOccurrences(dir_, choices);
  EXPECT_FALSE(refused.saved);
  EXPECT_EQ(refused.entered, 0);
  EXPECT_FALSE(SaveSchedule(dir_, water));
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "Schedule.Dat"));
  EXPECT_EQ(ReadTransactionCount(dir_), 1);
}

}  // namespace
}  // namespace tenvora
