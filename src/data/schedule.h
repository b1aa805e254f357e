#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/register.h"
#include "data/save_result.h"

namespace tenvora {

// Recurring transactions: "Schedule.Dat", a record file (quoted fields, CR LF, Windows-1252)
// with one record per schedule. Each schedule names a transaction (type, payee, amount,
// category, unit, memo) and when it falls due; the due ones are entered into the register
// together with the schedule's new LastDone, as one journalled change.

inline constexpr std::string_view kScheduleFile = "Schedule.Dat";
inline constexpr std::size_t kScheduleFieldCount = 14;

// One schedule, the fields as stored (text, in file order).
struct ScheduleRecord {
  std::string ScheduleId;  // a number, one more than the highest in the file
  std::string TypeCode;    // I, E, D, C or F
  std::string Payee;
  std::string Amount;  // as typed, "1250.00"
  std::string Category;
  std::string UnitId;
  std::string Memo;
  std::string Every;      // a count, 1 or more
  std::string Unit;       // "M" months, "W" weeks, "Y" years
  std::string Day;        // months: 1–31 or "L"; weeks: 1–7, Monday first; years: unused
  std::string FirstDate;  // mm/dd/yyyy; for years the date that repeats
  std::string EndDate;    // mm/dd/yyyy or empty
  std::string Times;      // a count or empty
  std::string LastDone;   // mm/dd/yyyy of the last occurrence entered or skipped; empty at first

  Record ToRecord() const;
  static ScheduleRecord FromRecord(const Record& fields);
  friend bool operator==(const ScheduleRecord&, const ScheduleRecord&) = default;
};

enum class RepeatUnit { kMonths, kWeeks, kYears };

// A schedule's timing, read from its text fields.
struct ScheduleRule {
  int every = 1;
  RepeatUnit unit = RepeatUnit::kMonths;
  // Months: 1–31, or 0 for the month's last day ("L"). Weeks: 1 (Monday) to 7 (Sunday).
  // Years: unused.
  int day = 1;
  Date first_date;
  std::optional<Date> end_date;
  std::optional<int> times;
};

// The rule of a record, or nullopt with `why` set when a field cannot be read: Every not a
// whole number of 1 or more, Unit not M, W or Y, a Day out of its range, FirstDate not a date,
// EndDate or LastDone not empty and not a date, Times not empty and not a whole number. An
// empty Day takes FirstDate's day (months) or weekday (weeks).
std::optional<ScheduleRule> ReadScheduleRule(const ScheduleRecord& record,
                                             std::string* why = nullptr);

// The occurrences in order: the dates on or after FirstDate that the rule names, counted in
// whole periods from FirstDate's month (months), FirstDate's week (weeks) or FirstDate itself
// (years). A day past a month's end falls on its last day; Feb 29 in a year without one on
// Feb 28. None after EndDate, and no more than Times of them.
// The first occurrence after `after` (all of them when nullopt); nullopt when none is left.
std::optional<Date> NextOccurrence(const ScheduleRule& rule, std::optional<Date> after);
// The occurrences after `after` up to and including `through`, oldest first, at most `limit`.
std::vector<Date> OccurrencesBetween(const ScheduleRule& rule, std::optional<Date> after,
                                     Date through, std::size_t limit);

// A Schedule.Dat record as found in the file.
struct ScheduleEntry {
  ScheduleRecord record;
  // False when the record cannot be used: the wrong number of fields, a field that cannot be
  // read (ReadScheduleRule), a type or amount that is not one, an id already taken. Such a
  // record is listed, never changed, and written back byte for byte.
  bool readable = true;
  std::string problem;  // why not readable
  std::string raw;      // the record's bytes in the file, its line end included
  std::optional<ScheduleRule> rule;
};

struct ScheduleFile {
  // False when Schedule.Dat is there but cannot be read: nothing may then replace it.
  bool readable = true;
  std::string error;
  std::vector<ScheduleEntry> entries;

  // The readable entry with this id; nullptr when none.
  const ScheduleEntry* Find(std::string_view schedule_id) const;
  ScheduleEntry* Find(std::string_view schedule_id);
  // One more than the highest id in the file (unreadable records included).
  std::string NextId() const;
};

// Reads Schedule.Dat; a missing file is an empty, readable one.
ScheduleFile ReadScheduleFile(const DataDir& dir);
// From the file's bytes: records end at a line end outside quotes; empty lines are passed over.
ScheduleFile ParseScheduleFile(std::string_view bytes);
// The file's new bytes: readable entries encoded from their records, unreadable ones as found.
std::string EncodeScheduleFile(const std::vector<ScheduleEntry>& entries);
// A readable entry for a record (its rule read; `readable` false with the problem when the
// fields do not make a schedule).
ScheduleEntry MakeScheduleEntry(const ScheduleRecord& record);

// Replaces Schedule.Dat with the entries (a plain edit in the window: a schedule made, changed
// or deleted). A register change a crash interrupted is settled first, so that it cannot
// later bring back an older Schedule.Dat over this one.
SaveResult WriteScheduleFile(const DataDir& dir, const std::vector<ScheduleEntry>& entries);

// A schedule made or changed in the window. With an empty ScheduleId it is added under the
// next id (given back in `id`) with no LastDone; otherwise it replaces the readable schedule of
// that id and keeps the file's LastDone. Refuses, changing nothing, when Schedule.Dat cannot be
// read, the id is not there or the fields do not make a schedule.
SaveResult SaveSchedule(const DataDir& dir, const ScheduleRecord& record,
                        std::string* id = nullptr);
// Removes the readable schedule of that id (nothing to do when it is gone).
SaveResult DeleteSchedule(const DataDir& dir, std::string_view schedule_id);

// The next date a schedule falls due (after its LastDone); nullopt when it has ended.
std::optional<Date> NextDueDate(const ScheduleEntry& entry);

// How many occurrences of one schedule are offered at once; the rest follow next time.
inline constexpr std::size_t kMaxDuePerSchedule = 500;

// One occurrence that has fallen due.
struct DueOccurrence {
  std::string schedule_id;
  Date date;              // the occurrence's own date
  ScheduleRecord record;  // the schedule as read
  friend bool operator==(const DueOccurrence&, const DueOccurrence&) = default;
};

// Every occurrence after its schedule's LastDone up to `today`, of every readable schedule,
// oldest first (schedules in file order on the same day).
std::vector<DueOccurrence> DueOccurrences(const ScheduleFile& file, Date today);

// What the user made of one due occurrence.
struct OccurrenceChoice {
  DueOccurrence occurrence;
  bool enter = true;        // false: skipped
  std::string date_text;    // the transaction's date as it is to be stored
  std::string amount_text;  // the amount as typed
};

// The transaction an entered occurrence becomes.
NewTransaction OccurrenceTransaction(const OccurrenceChoice& choice);

struct EnterResult {
  SaveResult saved;
  int entered = 0;
  int skipped = 0;
  int32_t first = 0;  // the number of the first transaction stored
};

// Stores the entered occurrences as new transactions and moves each schedule's LastDone to
// its last occurrence listed, all as one change through the register journal. Schedule.Dat
// is read again first: an occurrence its schedule has passed already (or whose schedule is
// gone) is left out, so nothing is entered twice; unreadable records are kept as they are.
// Refuses, changing nothing, when Schedule.Dat cannot be read.
EnterResult EnterOccurrences(const DataDir& dir, const std::vector<OccurrenceChoice>& choices);

// Dates as this file stores them: mm/dd/yyyy.
std::string ScheduleDateText(Date date);

}  // namespace tenvora
