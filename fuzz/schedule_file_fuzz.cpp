// The recurring transactions' file reader: any bytes read without a crash, a hang or undefined
// behaviour; what it writes back (readable schedules re-encoded, the rest as found) reads back
// as the same schedules, readable or not, and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ScheduleFile file = ParseScheduleFile(bytes);
  for (const ScheduleEntry& entry : file.entries) {
    if (entry.readable != entry.rule.has_value()) std::abort();
    NextDueDate(entry);
  }
  DueOccurrences(file, Date{2030, 6, 15});
  file.NextId();

  const std::string once = EncodeScheduleFile(file.entries);
  const ScheduleFile again = ParseScheduleFile(once);
  if (again.entries.size() != file.entries.size()) std::abort();
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    if (again.entries[i].readable != file.entries[i].readable) std::abort();
  }
  if (EncodeScheduleFile(again.entries) != once) std::abort();
  return 0;
}
