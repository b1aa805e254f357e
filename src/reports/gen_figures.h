#pragma once

#include <string>

#include "common/date.h"
#include "common/money.h"
#include "data/data_dir.h"
#include "data/summary.h"

namespace tenvora {

// The unit and tenant figures of the general information window, from one read of the units
// and the tenants (files that cannot be read count as empty: the window shows what it can).
PropertyFigures ReadPropertyFigures(const DataDir& dir, Date today);

// The register's figures as the window shows them.
struct SummaryTexts {
  std::string balance;  // "$0.00"; a negative one is shown in dark red
  bool balance_negative = false;
  std::string last_rent_payment;   // as stored, "None On Record", or empty
  std::string expenses;            // "$0.00"
  std::string income;              // "$0.00"
  std::string deposits_collected;  // "$#,#.00"
  // When the register could not be read: why, naming the file. The figures are then empty
  // rather than sums of part of the register.
  std::string unreadable;

  friend bool operator==(const SummaryTexts&, const SummaryTexts&) = default;
};
SummaryTexts FormatSummaryTexts(const SummaryFigures& figures);
// The figures when they could be computed, else the message saying why not.
SummaryTexts FormatSummaryTexts(const RegisterSummary::Result& result);
std::string SummaryUnreadableMessage(const std::string& error);

// The units' and tenants' figures as the window shows them: plain whole numbers, and the
// occupancy rate as "%" and the whole percentage of at least two digits (%75, %05).
struct PropertyTexts {
  std::string units;
  std::string tenants;
  std::string vacancies;
  std::string occupancy_rate;
  std::string expiring_in_90_days;
  std::string expiring_in_60_days;
  std::string expiring_in_30_days;
  std::string expired;

  friend bool operator==(const PropertyTexts&, const PropertyTexts&) = default;
};
PropertyTexts FormatPropertyTexts(const PropertyFigures& figures);

std::string OccupancyRateText(Money rate);

}  // namespace tenvora
