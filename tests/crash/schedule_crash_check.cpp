// Starts as the program does (settling an interrupted register change) and checks that every
// occurrence from each schedule's FirstDate through its LastDone is in the register exactly
// once (payee, amount and date), and that nothing else is. Exit status 1, with the reason,
// when not.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "common/format.h"
#include "data/register_journal.h"
#include "data/schedule.h"

namespace {

int Fail(const std::string& why) {
  std::printf("inconsistent: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tenvora;
  if (argc != 2) return 2;
  const DataDir dir(argv[1]);
  // Said for the figures: how many kills fell inside a change.
  if (std::filesystem::exists(dir.Root() / std::string(kRegisterJournalName))) {
    std::printf("journal present\n");
  }
  if (!RecoverRegister(dir)) return Fail("the journal could not be settled");
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable) return Fail("Rent.IDX cannot be read");
  if (state.stored_records > 0 || state.count > 0) {
    if (!state.canonical) return Fail("Rent.IDX does not hold the count");
    if (state.count != state.stored_records) {
      return Fail("count " + std::to_string(state.count) + " but " +
                  std::to_string(state.stored_records) + " records");
    }
  }
  const ScheduleFile file = ReadScheduleFile(dir);
  if (!file.readable) return Fail("Schedule.Dat cannot be read: " + file.error);

  // What the register holds, by payee, amount and date.
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, int> stored;
  const RegisterSnapshot snapshot = ReadRegister(dir);
  for (int n = 1; n <= snapshot.Count(); ++n) {
    const TransactionRecord record = snapshot.Transaction(n);
    ++stored[{std::string(record.TrimmedPayee()), FormatMoney(record.Amount, "0.00"),
              std::string(record.TrimmedTransDate())}];
  }
  int expected = 0;
  for (const ScheduleEntry& entry : file.entries) {
    if (!entry.readable) return Fail("schedule record unreadable: " + entry.problem);
    const std::optional<Date> done = ParseDateText(entry.record.LastDone);
    if (!done) continue;
    for (Date date : OccurrencesBetween(*entry.rule, std::nullopt, *done, 1000000)) {
      const Key key{entry.record.Payee, entry.record.Amount, ScheduleDateText(date)};
      const auto it = stored.find(key);
      const int times = it == stored.end() ? 0 : it->second;
      if (times != 1) {
        return Fail(entry.record.Payee + " of " + ScheduleDateText(date) + " stored " +
                    std::to_string(times) + " times (LastDone " + entry.record.LastDone + ")");
      }
      ++expected;
    }
  }
  if (expected != snapshot.Count()) {
    return Fail(std::to_string(snapshot.Count() - expected) +
                " transactions past their schedule's LastDone");
  }
  return 0;
}
