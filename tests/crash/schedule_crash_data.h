#pragma once

// The schedules the recurring-entry crash writer enters and the checker checks: each with its
// own payee and amount, so that every register record names the schedule it came from.
#include <string>
#include <vector>

#include "data/schedule.h"

namespace tenvora::schedule_crash {

inline std::vector<ScheduleRecord> Schedules() {
  auto make = [](const char* id, const char* type, const char* payee, const char* amount,
                 const char* every, const char* unit, const char* day, const char* first,
                 const char* times) {
    ScheduleRecord record;
    record.ScheduleId = id;
    record.TypeCode = type;
    record.Payee = payee;
    record.Amount = amount;
    record.Category = "Crash";
    record.UnitId = "U" + std::string(id);
    record.Memo = "memo " + std::string(id);
    record.Every = every;
    record.Unit = unit;
    record.Day = day;
    record.FirstDate = first;
    record.Times = times;
    return record;
  };
  return {make("1", "E", "Mortgage", "1250.00", "1", "M", "31", "01/31/2020", ""),
          make("2", "E", "Insurance", "2640.00", "1", "Y", "", "02/29/2020", ""),
          make("3", "I", "Laundry", "120.00", "2", "W", "5", "01/01/2020", ""),
          make("4", "E", "Water", "45.10", "3", "M", "L", "11/30/2019", "5000")};
}

}  // namespace tenvora::schedule_crash
