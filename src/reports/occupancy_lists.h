#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "data/data_dir.h"
#include "data/unit_records.h"

class QWidget;

namespace tenvora {

class AppContext;

// The four plain-text lists of the main window's "&Vacancy List", "&Expiring Leases",
// "Expire&d Leases" and "&Tenant List" buttons, for the Final Edit window. Lines are joined by
// CR LF; units and tenant records are listed in file order, with no limit on their number.

// The units to let: every unit none of whose tenant records names a renter (no tenant record
// at all, or only records naming "Vacant" or nobody — a moved-out unit keeps its record).
std::string ComposeVacancyList(const UnitTable& units, const TenantTable& tenants);

// The lists' titles (the expiring leases' is its question's title too).
inline constexpr const char* kVacancyListTitle = "Vacancy List";
inline constexpr const char* kExpiredLeasesTitle = "Expired Leases";
inline constexpr const char* kTenantListTitle = "Tenant List";

// The question of the expiring-leases list and its default answer.
inline constexpr const char* kExpiringLeasesPrompt =
    "Enter the number days from today for which this report shall be computed.";
inline constexpr const char* kExpiringLeasesTitle = "Expiring Leases";
inline constexpr const char* kExpiringLeasesDefault = "60";

// The leases whose LeaseEnd is a date strictly between `today` and `today` + N days, N being
// the number `days_answer` starts with (0 when none, so nothing is listed). The answer is
// quoted in the heading as typed.
std::string ComposeExpiringLeases(const TenantTable& tenants, Date today,
                                  std::string_view days_answer);

// The leases whose LeaseEnd is a date strictly before `today`.
std::string ComposeExpiredLeases(const TenantTable& tenants, Date today);

// Every tenant record that has a street address, with phones, due day and rent ("$#,#.00"
// when the rent is typed as a number, else as typed). Empty when there is none.
std::string ComposeTenantList(const TenantTable& tenants);

// The lists from the data folder's RentUnit.Dat and RentInfo.Dat, read start to end each time
// (a missing or unreadable file gives no records, so the list is produced with what there is).
std::string VacancyList(const DataDir& dir);
std::string ExpiredLeases(const DataDir& dir, Date today);
std::string TenantList(const DataDir& dir);
// The expiring-leases list after its days question, asked over `parent` (titled "Expiring
// Leases", "60" proposed); nullopt when the question is cancelled.
std::optional<std::string> AskExpiringLeases(AppContext& context, QWidget* parent);

}  // namespace tenvora
