// Enters the due occurrences of a few recurring transactions as fast as it can, the day moving
// on by a random stretch each time, until it is killed. It never skips or edits one. After its
// first change it creates the marker file, so the killer knows writing has begun.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "data/file_store.h"
#include "data/register_journal.h"
#include "data/schedule.h"
#include "schedule_crash_data.h"

int main(int argc, char** argv) {
  using namespace tenvora;
  if (argc != 4) {
    std::fprintf(stderr, "usage: schedule_crash_writer <folder> <seed> <marker>\n");
    return 2;
  }
  const DataDir dir(argv[1]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[2])));
  // Started as the program starts: an interrupted change settled first.
  if (!RecoverRegister(dir)) return 3;
  CreateDataFiles(dir);
  if (ReadScheduleFile(dir).entries.empty()) {
    std::vector<ScheduleEntry> entries;
    for (const ScheduleRecord& record : schedule_crash::Schedules()) {
      entries.push_back(MakeScheduleEntry(record));
    }
    if (!WriteScheduleFile(dir, entries)) return 3;
  }
  for (bool marked = false;;) {
    const ScheduleFile file = ReadScheduleFile(dir);
    if (!file.readable) return 3;
    // Today: a little past the latest occurrence done so far.
    Date latest{2019, 11, 1};
    for (const ScheduleEntry& entry : file.entries) {
      if (!entry.readable) return 3;
      if (std::optional<Date> done = ParseDateText(entry.record.LastDone)) {
        latest = std::max(latest, *done);
      }
    }
    if (latest.year > 9000) return 0;
    const Date today = AddDays(latest, 1 + static_cast<int>(random() % 45));
    std::vector<OccurrenceChoice> choices;
    for (const DueOccurrence& occurrence : DueOccurrences(file, today)) {
      choices.push_back(
          {occurrence, true, ScheduleDateText(occurrence.date), occurrence.record.Amount});
    }
    if (choices.empty()) continue;
    if (!EnterOccurrences(dir, choices).saved) return 3;
    if (!marked) marked = static_cast<bool>(std::ofstream(argv[3]).put('1'));
  }
}
