/*
 * Reads, checks and writes Schedule.Dat, the file of recurring transactions, and turns its rows
 * into due dates and entered transactions. ParseScheduleFile splits the bytes into ScheduleEntry
 * rows. MakeScheduleEntry and ReadScheduleRule mark each row readable with a ScheduleRule, or
 * unreadable with a problem and its raw bytes kept for writing back unchanged. ForEachOccurrence
 * walks a rule's dates, and NextOccurrence, OccurrencesBetween and DueOccurrences build on that
 * walk. EnterOccurrences stores the chosen transactions and the moved-on LastDone dates in one
 * register change, while the other writes replace the file after RecoverRegister has settled any
 * pending journal.
 */
#include "data/schedule.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <utility>

#include "common/codepage.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/typed_number.h"
#include "data/category_lists.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_fields.h"
#include "data/register_journal.h"

namespace tenvora {
namespace {

// The order here is the column order in the file: ToRecord and FromRecord map fields by position,
// so reordering this list changes how every existing file is read.
constexpr FieldList<ScheduleRecord, kScheduleFieldCount> kFields = {
    &ScheduleRecord::ScheduleId, &ScheduleRecord::TypeCode,  &ScheduleRecord::Payee,
    &ScheduleRecord::Amount,     &ScheduleRecord::Category,  &ScheduleRecord::UnitId,
    &ScheduleRecord::Memo,       &ScheduleRecord::Every,     &ScheduleRecord::Unit,
    &ScheduleRecord::Day,        &ScheduleRecord::FirstDate, &ScheduleRecord::EndDate,
    &ScheduleRecord::Times,      &ScheduleRecord::LastDone};

// Strips only blanks and tabs, not line ends, which the parser has already split on.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole number written with digits only (blanks around it allowed); nullopt otherwise or
// when it is too long to mean anything here.
std::optional<int> WholeNumber(std::string_view text) {
  text = Trim(text);
  // Six digits at most keep the value at or below 999999, so the int below cannot overflow; a sign
  // or any non-digit is refused.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Stores the reason only when the caller asked for one, and returns nullopt so a check can fail in
// one statement.
std::optional<ScheduleRule> Refuse(std::string* why, const char* text) {
  if (why) *why = text;
  return std::nullopt;
}

// 1 (Monday) … 7 (Sunday).
int IsoWeekday(Date date) {
  const int sunday_first = DayOfWeek(date);
  return sunday_first == 0 ? 7 : sunday_first;
}

// The k-th date the rule names counted from FirstDate's period (before FirstDate for k = 0
// possibly); nullopt past the last year a date can have.
std::optional<Date> Candidate(const ScheduleRule& rule, int64_t k) {
  // For months, k counts months from FirstDate's month, and day 0 means the month's last day; a
  // day past the month's end is clamped. With FirstDate 01/31/2024, Every 1 and Day 31, k = 1
  // gives month index 2024*12+1, which is February 2024, so the date is the 29th.
  const Date first = rule.first_date;
  switch (rule.unit) {
    case RepeatUnit::kMonths: {
      const int64_t month_index =
          int64_t{first.year} * 12 + (first.month - 1) + k * int64_t{rule.every};
      const int64_t year = month_index / 12;
      // The walk ends here: past year 9999 there is no candidate, which also stops a rule with
      // neither EndDate nor Times.
      if (year > 9999) return std::nullopt;
      const int month = static_cast<int>(month_index % 12) + 1;
      const int last = DaysInMonth(static_cast<int>(year), month);
      const int day = rule.day == 0 ? last : std::min(rule.day, last);
      return Date{static_cast<int>(year), month, day};
    }
    case RepeatUnit::kWeeks: {
      // For weeks, k counts from the Monday of FirstDate's week, and Day picks the weekday within
      // it. With FirstDate Wednesday 01/03/2024, Every 2 and Day 1, k = 0 gives Monday 01/01,
      // which the walk skips as before FirstDate, and k = 1 gives 01/15.
      const int64_t monday = DayNumber(first) - (IsoWeekday(first) - 1);
      const Date date = FromDayNumber(monday + k * 7 * int64_t{rule.every} + (rule.day - 1));
      if (date.year > 9999) return std::nullopt;
      return date;
    }
    case RepeatUnit::kYears: {
      // Yearly dates keep FirstDate's month and day, and Day is not used. A FirstDate of 02/29
      // falls on 02/28 in years without that day.
      const int64_t year = first.year + k * int64_t{rule.every};
      if (year > 9999) return std::nullopt;
      const int last = DaysInMonth(static_cast<int>(year), first.month);
      return Date{static_cast<int>(year), first.month, std::min(first.day, last)};
    }
  }
  return std::nullopt;
}

// Walks the occurrences in order, calling `visit` with each until it returns false.
template <typename Visit>
void ForEachOccurrence(const ScheduleRule& rule, Visit visit) {
  // An Every below 1 would give the same candidate for every k and never end the loop.
  if (rule.every < 1) return;
  int counted = 0;
  for (int64_t k = 0;; ++k) {
    const std::optional<Date> date = Candidate(rule, k);
    if (!date) return;
    // Dates before FirstDate are skipped without counting towards Times.
    if (*date < rule.first_date) continue;
    // EndDate is inclusive: only a date after it stops the walk.
    if (rule.end_date && *rule.end_date < *date) return;
    // Times counts occurrences from FirstDate, not entered ones, so a rule with Times 3 has only
    // its first three dates whatever LastDone holds.
    if (rule.times && counted >= *rule.times) return;
    ++counted;
    if (!visit(*date)) return;
  }
}

// A blank text is a valid absent date; `ok` turns false only for text that is not blank and does
// not parse.
std::optional<Date> OptionalDate(std::string_view text, bool* ok) {
  *ok = true;
  if (Trim(text).empty()) return std::nullopt;
  std::optional<Date> date = ParseDateText(text);
  if (!date) *ok = false;
  return date;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

Record ScheduleRecord::ToRecord() const { return ToFields(*this, kFields); }

ScheduleRecord ScheduleRecord::FromRecord(const Record& fields) {
  return FromFields(fields, kFields);
}

// LastDone is stored in this form, and ParseDateText reads it back.
std::string ScheduleDateText(Date date) { return FormatDate(date, "mm/dd/yyyy"); }

// The fields are checked in order, and the first failure gives the reason. The meaning of Day
// depends on Unit: a day of the month or "L" for months, an ISO weekday for weeks, and nothing for
// years.
std::optional<ScheduleRule> ReadScheduleRule(const ScheduleRecord& record, std::string* why) {
  ScheduleRule rule;
  const std::optional<int> every = WholeNumber(record.Every);
  if (!every || *every < 1) return Refuse(why, "Every is not a number of 1 or more");
  rule.every = *every;
  const std::string_view unit = Trim(record.Unit);
  if (unit == "M" || unit == "m") {
    rule.unit = RepeatUnit::kMonths;
  } else if (unit == "W" || unit == "w") {
    rule.unit = RepeatUnit::kWeeks;
  } else if (unit == "Y" || unit == "y") {
    rule.unit = RepeatUnit::kYears;
  } else {
    return Refuse(why, "Unit is not M, W or Y");
  }
  const std::optional<Date> first = ParseDateText(record.FirstDate);
  if (!first) return Refuse(why, "FirstDate is not a date");
  rule.first_date = *first;
  const std::string_view day = Trim(record.Day);
  if (rule.unit == RepeatUnit::kMonths) {
    if (day.empty()) {
      // A blank Day repeats FirstDate's own day of the month, or below its weekday.
      rule.day = first->day;
    } else if (day == "L" || day == "l") {
      rule.day = 0;
    } else if (std::optional<int> d = WholeNumber(day); d && *d >= 1 && *d <= 31) {
      rule.day = *d;
    } else {
      return Refuse(why, "Day is not 1 to 31 or L");
    }
  } else if (rule.unit == RepeatUnit::kWeeks) {
    if (day.empty()) {
      rule.day = IsoWeekday(*first);
    } else if (std::optional<int> d = WholeNumber(day); d && *d >= 1 && *d <= 7) {
      rule.day = *d;
    } else {
      return Refuse(why, "Day is not 1 to 7");
    }
  }
  bool ok = true;
  rule.end_date = OptionalDate(record.EndDate, &ok);
  if (!ok) return Refuse(why, "EndDate is not a date");
  if (!Trim(record.Times).empty()) {
    const std::optional<int> times = WholeNumber(record.Times);
    if (!times || *times < 1) return Refuse(why, "Times is not a number of 1 or more");
    rule.times = *times;
  }
  // LastDone is only checked here, not kept in the rule; callers read it from the record again.
  OptionalDate(record.LastDone, &ok);
  if (!ok) return Refuse(why, "LastDone is not a date");
  return rule;
}

// Gives the first date strictly after `after`, or the first date of all when `after` is absent;
// nullopt once the rule has run out. A monthly rule from 01/15/2024 with LastDone 03/15/2024 gives
// 04/15/2024.
std::optional<Date> NextOccurrence(const ScheduleRule& rule, std::optional<Date> after) {
  std::optional<Date> found;
  ForEachOccurrence(rule, [&](Date date) {
    if (after && !(*after < date)) return true;
    found = date;
    return false;
  });
  return found;
}

// Gives dates with after < date <= through, at most `limit` of them. The walk stops at the first
// date past `through`, so an endless rule still ends.
std::vector<Date> OccurrencesBetween(const ScheduleRule& rule, std::optional<Date> after,
                                     Date through, std::size_t limit) {
  std::vector<Date> dates;
  // The visitor checks the limit only after a push, so a limit of 0 would otherwise still return
  // one date.
  if (limit == 0) return dates;
  ForEachOccurrence(rule, [&](Date date) {
    if (through < date) return false;
    if (after && !(*after < date)) return true;
    dates.push_back(date);
    return dates.size() < limit;
  });
  return dates;
}

// Checks the id, the type letter, the amount and then the rule. The first failure marks the entry
// unreadable with that problem and drops any rule read so far.
ScheduleEntry MakeScheduleEntry(const ScheduleRecord& record) {
  ScheduleEntry entry;
  entry.record = record;
  std::string why;
  auto unreadable = [&](std::string problem) {
    entry.readable = false;
    entry.problem = std::move(problem);
    entry.rule.reset();
    return entry;
  };
  if (!WholeNumber(record.ScheduleId)) return unreadable("ScheduleId is not a number");
  if (!TypeFromLetter(Trim(record.TypeCode))) return unreadable("TypeCode is not I, E, D, C or F");
  if (!ParseTypedNumber(record.Amount)) return unreadable("Amount is not a number");
  entry.rule = ReadScheduleRule(record, &why);
  if (!entry.rule) return unreadable(why);
  return entry;
}

// Items are split on commas, and a row ends at \r\n, \n or a lone \r. A quoted item ends at the
// next quote, with no escaped quotes, and text after the closing quote is dropped. An unclosed
// quote runs to the end of the bytes, line ends included. Each item is converted from code page
// 1252 to UTF-8.
ScheduleFile ParseScheduleFile(std::string_view bytes) {
  ScheduleFile file;
  std::size_t pos = 0;
  const std::size_t n = bytes.size();
  while (pos < n) {
    const std::size_t start = pos;
    Record items;
    for (;;) {
      while (pos < n && (bytes[pos] == ' ' || bytes[pos] == '\t')) ++pos;
      std::string_view raw;
      if (pos < n && bytes[pos] == '"') {
        std::size_t close = bytes.find('"', pos + 1);
        if (close == std::string_view::npos) close = n;
        raw = bytes.substr(pos + 1, close - pos - 1);
        pos = close < n ? close + 1 : n;
        while (pos < n && bytes[pos] != ',' && !IsLineEnd(bytes[pos])) ++pos;
      } else {
        const std::size_t item_start = pos;
        while (pos < n && bytes[pos] != ',' && !IsLineEnd(bytes[pos])) ++pos;
        raw = Trim(bytes.substr(item_start, pos - item_start));
      }
      items.push_back(Cp1252ToUtf8(raw));
      if (pos < n && bytes[pos] == ',') {
        ++pos;
        continue;
      }
      if (pos < n && bytes[pos] == '\r') ++pos;
      if (pos < n && bytes[pos] == '\n') ++pos;
      break;
    }
    // An empty line holds nothing to keep.
    if (items.size() == 1 && items[0].empty()) continue;
    // A row with the wrong number of items is still kept, as an unreadable entry, so it can be
    // shown and written back.
    ScheduleEntry entry;
    if (items.size() != kScheduleFieldCount) {
      entry.record = ScheduleRecord::FromRecord(items);
      entry.readable = false;
      entry.problem = "it has " + std::to_string(items.size()) + " fields instead of " +
                      std::to_string(kScheduleFieldCount);
    } else {
      entry = MakeScheduleEntry(ScheduleRecord::FromRecord(items));
      // Find sees only readable entries, so the first readable row with an id keeps it and any
      // later one becomes unreadable.
      if (entry.readable && file.Find(Trim(entry.record.ScheduleId))) {
        entry.readable = false;
        entry.rule.reset();
        entry.problem = "its ScheduleId is already used by an earlier schedule";
      }
    }
    // The raw bytes include the row's line end, so an unreadable row is written back exactly as
    // read.
    entry.raw = std::string(bytes.substr(start, pos - start));
    file.entries.push_back(std::move(entry));
  }
  return file;
}

ScheduleFile ReadScheduleFile(const DataDir& dir) {
  std::string bytes;
  std::string error;
  bool missing = false;
  // A missing file reads as a readable file with no schedules; any other read failure makes the
  // file unreadable with its error.
  if (!ReadFileBytes(dir.Resolve(kScheduleFile), kMaxDocumentBytes, &bytes, &error, &missing)) {
    ScheduleFile file;
    if (!missing) {
      file.readable = false;
      file.error = error;
    }
    return file;
  }
  return ParseScheduleFile(bytes);
}

const ScheduleEntry* ScheduleFile::Find(std::string_view schedule_id) const {
  for (const ScheduleEntry& entry : entries) {
    // Ids are compared trimmed, and unreadable entries never match.
    if (entry.readable && Trim(entry.record.ScheduleId) == Trim(schedule_id)) return &entry;
  }
  return nullptr;
}

ScheduleEntry* ScheduleFile::Find(std::string_view schedule_id) {
  return const_cast<ScheduleEntry*>(std::as_const(*this).Find(schedule_id));
}

// Counts on from the highest leading number of every entry, unreadable ones included, so a damaged
// row's id is not handed out again; ids 1 and 4 give "5".
std::string ScheduleFile::NextId() const {
  int highest = 0;
  for (const ScheduleEntry& entry : entries) {
    highest = std::max(highest, LeadingInt(entry.record.ScheduleId));
  }
  if (highest < std::numeric_limits<int>::max()) return std::to_string(highest + 1);
  // A hand-edited file may hold an id too large to count on from; take the
  // smallest number no schedule uses instead of repeating one.
  std::vector<bool> used(entries.size() + 2, false);
  for (const ScheduleEntry& entry : entries) {
    const int id = LeadingInt(entry.record.ScheduleId);
    if (id > 0 && static_cast<std::size_t>(id) < used.size())
      used[static_cast<std::size_t>(id)] = true;
  }
  std::size_t free_id = 1;
  while (used[free_id]) ++free_id;
  return std::to_string(free_id);
}

// Readable entries are encoded again from their fields; unreadable ones keep their raw bytes.
std::string EncodeScheduleFile(const std::vector<ScheduleEntry>& entries) {
  std::string bytes;
  for (const ScheduleEntry& entry : entries) {
    if (entry.readable) {
      bytes += EncodeRecord(entry.record.ToRecord());
      continue;
    }
    bytes += entry.raw;
    // A record cut short at the end of the file must not run into the next one.
    if (!entry.raw.empty() && entry.raw.back() != '\n') bytes += "\r\n";
  }
  return bytes;
}

SaveResult WriteScheduleFile(const DataDir& dir, const std::vector<ScheduleEntry>& entries) {
  // A pending journal holds whole new content for Schedule.Dat and would be applied over this
  // replace later, so it is settled first.
  if (SaveResult settled = RecoverRegister(dir); !settled) return settled;
  std::string error;
  std::string warning;
  if (!ReplaceFile(dir.Resolve(kScheduleFile), EncodeScheduleFile(entries),
                   dir.Resolve(TempNameFor(kScheduleFile)), &error, &warning)) {
    return SaveResult::Failed(error);
  }
  // An empty warning makes this a plain save.
  return SaveResult::SavedWithWarning(warning);
}

std::optional<Date> NextDueDate(const ScheduleEntry& entry) {
  if (!entry.readable || !entry.rule) return std::nullopt;
  // With no date in LastDone, this is the rule's first occurrence.
  return NextOccurrence(*entry.rule, ParseDateText(entry.record.LastDone));
}

// Each readable schedule adds its dates after LastDone through today, at most kMaxDuePerSchedule
// of them. The stable sort keeps schedules in file order on the same date.
std::vector<DueOccurrence> DueOccurrences(const ScheduleFile& file, Date today) {
  std::vector<DueOccurrence> due;
  for (const ScheduleEntry& entry : file.entries) {
    if (!entry.readable || !entry.rule) continue;
    for (Date date : OccurrencesBetween(*entry.rule, ParseDateText(entry.record.LastDone), today,
                                        kMaxDuePerSchedule)) {
      due.push_back({std::string(Trim(entry.record.ScheduleId)), date, entry.record});
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const DueOccurrence& a, const DueOccurrence& b) { return a.date < b.date; });
  return due;
}

// The payee, memo, category and unit come from the schedule, with the type letter upper-cased. The
// date and amount come from the choice the user made.
NewTransaction OccurrenceTransaction(const OccurrenceChoice& choice) {
  const ScheduleRecord& schedule = choice.occurrence.record;
  NewTransaction transaction;
  TransactionRecord& record = transaction.record;
  record.Payee = schedule.Payee;
  record.TypeCode = std::string(Trim(schedule.TypeCode));
  for (char& c : record.TypeCode)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  record.TransDate = choice.date_text;
  // A number as a person types it ("$1,250.00" too); anything else by its leading number, as
  // the entry window stores it.
  record.Amount = ParseTypedNumber(choice.amount_text).value_or(LeadingMoney(choice.amount_text));
  record.Memo = schedule.Memo;
  record.Category = schedule.Category;
  transaction.unit_id = schedule.UnitId;
  return transaction;
}

EnterResult EnterOccurrences(const DataDir& dir, const std::vector<OccurrenceChoice>& choices) {
  EnterResult result;
  // A change a crash left half done decides what Schedule.Dat holds: settle it before reading.
  if (SaveResult settled = RecoverRegister(dir); !settled) {
    result.saved = settled;
    return result;
  }
  ScheduleFile file = ReadScheduleFile(dir);
  if (!file.readable) {
    result.saved = SaveResult::Failed(file.error);
    return result;
  }
  std::vector<NewTransaction> transactions;
  std::map<std::string, Date> last_listed;
  // Each choice is checked against the file just read, so choices already entered or skipped, even
  // from the same list submitted twice, are passed over.
  for (const OccurrenceChoice& choice : choices) {
    const DueOccurrence& occurrence = choice.occurrence;
    const ScheduleEntry* entry = file.Find(occurrence.schedule_id);
    if (!entry) continue;  // deleted, or become unreadable, since it was listed
    if (std::optional<Date> done = ParseDateText(entry->record.LastDone);
        done && !(*done < occurrence.date)) {
      continue;  // entered or skipped already
    }
    if (choice.enter) {
      transactions.push_back(OccurrenceTransaction(choice));
      ++result.entered;
    } else {
      ++result.skipped;
    }
    // Entered and skipped choices both move LastDone on to the latest date chosen for that
    // schedule. With 02/01 entered and 03/01 skipped for schedule 5, it gets one transaction and
    // LastDone 03/01.
    auto [it, added] = last_listed.emplace(occurrence.schedule_id, occurrence.date);
    if (!added && it->second < occurrence.date) it->second = occurrence.date;
  }
  // With nothing left to enter or skip, nothing is written.
  if (last_listed.empty()) return result;
  for (const auto& [id, date] : last_listed)
    file.Find(id)->record.LastDone = ScheduleDateText(date);
  // The transactions and the new Schedule.Dat go through one register change, so a crash cannot
  // keep one without the other.
  result.saved = StoreNewTransactions(
      dir, transactions,
      {CompanionFileChange{RegisterFile::kScheduleDat, EncodeScheduleFile(file.entries)}},
      &result.first);
  if (!result.saved) {
    // The counts describe only what was stored, so a failed save reports none.
    result.entered = 0;
    result.skipped = 0;
  }
  return result;
}

// A blank ScheduleId adds a new schedule with the next id and no LastDone. Otherwise the readable
// entry with that id is replaced, keeping its LastDone. Both paths check the record before
// anything is written.
SaveResult SaveSchedule(const DataDir& dir, const ScheduleRecord& record, std::string* id) {
  ScheduleFile file = ReadScheduleFile(dir);
  if (!file.readable) return SaveResult::Failed(file.error);
  ScheduleRecord saved = record;
  if (Trim(saved.ScheduleId).empty()) {
    saved.ScheduleId = file.NextId();
    saved.LastDone.clear();
    ScheduleEntry entry = MakeScheduleEntry(saved);
    if (!entry.readable)
      return SaveResult::Failed("The schedule cannot be stored: " + entry.problem);
    file.entries.push_back(std::move(entry));
  } else {
    ScheduleEntry* entry = file.Find(saved.ScheduleId);
    if (!entry)
      return SaveResult::Failed("Schedule " + saved.ScheduleId + " is not in " +
                                std::string(kScheduleFile));
    saved.ScheduleId = std::string(Trim(saved.ScheduleId));
    saved.LastDone = entry->record.LastDone;
    ScheduleEntry changed = MakeScheduleEntry(saved);
    if (!changed.readable) {
      return SaveResult::Failed("The schedule cannot be stored: " + changed.problem);
    }
    *entry = std::move(changed);
  }
  if (id) *id = saved.ScheduleId;
  return WriteScheduleFile(dir, file.entries);
}

SaveResult DeleteSchedule(const DataDir& dir, std::string_view schedule_id) {
  ScheduleFile file = ReadScheduleFile(dir);
  if (!file.readable) return SaveResult::Failed(file.error);
  const ScheduleEntry* entry = file.Find(schedule_id);
  // Deleting an id that no readable entry has succeeds, so a second delete is not an error.
  if (!entry) return SaveResult::Ok();  // gone already
  file.entries.erase(file.entries.begin() + (entry - file.entries.data()));
  return WriteScheduleFile(dir, file.entries);
}

}  // namespace tenvora
