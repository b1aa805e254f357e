/*
 * Builds the plain-text vacancy, expiring-lease, expired-lease and tenant lists as CR LF-joined
 * lines, using the local Lines builder. The vacancy list first gathers the unit IDs of tenant
 * records that name a renter, then walks the unit table and skips those IDs. The two lease lists
 * parse each LeaseEnd and collect matching row indexes, then print either a "none found" block or
 * a heading followed by one AddLeaseLines block per lease. The DataDir wrappers read fresh tables
 * and pass them to the Compose functions. AskExpiringLeases asks for the day count first and
 * returns nullopt on cancel.
 */
#include "reports/occupancy_lists.h"

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "common/format.h"
#include "common/number_text.h"
#include "common/typed_number.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"

namespace tenvora {
namespace {

// Lines joined by CR LF, as the Final Edit window holds a document.
class Lines {
 public:
  // A separator goes before every line but the first. An empty line still adds its separator,
  // which is how each trailing << "" ends a block with CR LF, while the text never starts with
  // one.
  Lines& operator<<(std::string_view line) {
    if (!first_) text_ += "\r\n";
    first_ = false;
    text_ += line;
    return *this;
  }
  // Rvalue-qualified so the text is moved out rather than copied; callers write
  // std::move(lines).Text() and must not use the builder afterwards.
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
  bool first_ = true;
};

// Six lines per lease: four labelled fields, the caption joined to LeaseEnd, then an empty line
// that separates one record from the next.
void AddLeaseLines(Lines& lines, const TenantRecord& tenant, std::string_view end_caption) {
  lines << "     Unit ID : " + tenant.UnitId << "     Renter  : " + tenant.RenterName
        << "     Address : " + tenant.StreetAddress << "     CSZ     : " + tenant.CityStateZip
        << std::string(end_caption) + tenant.LeaseEnd << "";
}

}  // namespace

std::string ComposeVacancyList(const UnitTable& units, const TenantTable& tenants) {
  // A unit is occupied if any of its tenant records names a renter, so one named record outweighs
  // any number of vacant ones for the same unit ID.
  std::unordered_set<std::string_view> occupied;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    if (IsNamedRenter(tenants.Field(i, &TenantRecord::RenterName))) {
      occupied.insert(tenants.Field(i, &TenantRecord::UnitId));
    }
  }
  Lines lines;
  lines << ""
        << ""
        << "The following units are currently listed as vacant :"
        << "";
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Only the unit ID links the two tables; a unit row repeated in the table is listed once per
    // row.
    if (occupied.count(units.Field(i, &UnitRecord::UnitId))) continue;
    const UnitRecord unit = units[i];
    lines << "     UnitID  : " + unit.UnitId << "     Address : " + unit.StreetAddress
          << "No. Bedrooms : " + unit.Bedrooms << "Garage       : " + unit.GarageBays
          << "Furnished    : " + unit.Furnished << "Comments     : " + unit.UnitComments << "";
  }
  return std::move(lines).Text();
}

std::string ComposeExpiringLeases(const TenantTable& tenants, Date today,
                                  std::string_view days_answer) {
  // Day numbers, so that a huge count cannot run past the calendar.
  const int64_t days = LeadingInt(days_answer);
  const int64_t from = DayNumber(today);
  std::vector<std::size_t> expiring;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    const std::optional<Date> end = ParseDateText(tenants.Field(i, &TenantRecord::LeaseEnd));
    // A LeaseEnd that does not parse as a date is skipped, so such a lease is never reported as
    // expiring.
    if (!end) continue;
    // Whole days past today: ending tomorrow gives 1, and ending today gives 0, which is excluded.
    // With days 60 and today at day number 1000, an end at 1059 is listed, but 1060 is not.
    const int64_t ahead = DayNumber(*end) - from;
    if (ahead > 0 && ahead < days) expiring.push_back(i);
  }
  Lines lines;
  // Quoted as typed, a double quote as an apostrophe: a saved document is one quoted field.
  std::string answer(days_answer);
  for (char& c : answer) {
    if (c == '"') c = '\'';
  }
  if (expiring.empty()) {
    lines << ""
          << ""
          << "No leases were found to be expiring within the next " + answer + " days."
          << "";
    return std::move(lines).Text();
  }
  lines << ""
        << ""
        << "The following leases will be expiring within the next " + answer + " days."
        << "";
  for (const std::size_t i : expiring) AddLeaseLines(lines, tenants[i], "     Lease Expires  : ");
  return std::move(lines).Text();
}

std::string ComposeExpiredLeases(const TenantTable& tenants, Date today) {
  std::vector<std::size_t> expired;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    const std::optional<Date> end = ParseDateText(tenants.Field(i, &TenantRecord::LeaseEnd));
    // Strictly before today, so a lease ending today is in neither lease list, because the
    // expiring list needs ahead > 0.
    if (end && *end < today) expired.push_back(i);
  }
  Lines lines;
  if (expired.empty()) {
    lines << ""
          << ""
          << "No leases were found to have expired."
          << "";
    return std::move(lines).Text();
  }
  lines << ""
        << ""
        << "The following leases have expired : "
        << "";
  for (const std::size_t i : expired) AddLeaseLines(lines, tenants[i], "     Lease Expired  : ");
  return std::move(lines).Text();
}

std::string ComposeTenantList(const TenantTable& tenants) {
  Lines lines;
  for (const TenantRecord& tenant : tenants) {
    // A record without a street address is left out entirely, whatever else it holds.
    if (tenant.StreetAddress.empty()) continue;
    const std::optional<Money> rent = ParseTypedNumber(tenant.RentAmount);
    // Rent text that does not parse as a number is shown exactly as stored, so a note in the rent
    // field still appears.
    const std::string amount = rent ? FormatMoney(*rent, "$#,#.00") : tenant.RentAmount;
    lines << tenant.RenterName << tenant.StreetAddress << tenant.CityStateZip
          << "Home Phone : " + tenant.HomePhone << "Work Phone : " + tenant.WorkPhone
          << "Rent Due : " + tenant.RentDueDay << "Amount Due : " + amount << "";
  }
  return std::move(lines).Text();
}

std::string VacancyList(const DataDir& dir) {
  // Each call rereads both files; nothing is kept between one list and the next.
  return ComposeVacancyList(ReadUnits(dir), ReadTenants(dir));
}

std::string ExpiredLeases(const DataDir& dir, Date today) {
  return ComposeExpiredLeases(ReadTenants(dir), today);
}

std::string TenantList(const DataDir& dir) { return ComposeTenantList(ReadTenants(dir)); }

std::optional<std::string> AskExpiringLeases(AppContext& context, QWidget* parent) {
  const std::optional<QString> answer = context.dialogs().Prompt(
      parent, QString::fromUtf8(kExpiringLeasesPrompt), QString::fromUtf8(kExpiringLeasesTitle),
      QString::fromUtf8(kExpiringLeasesDefault));
  // A cancel returns before the tenant file is read. An empty answer that is accepted still builds
  // the list, with a day count of 0, so it reports that no leases were found.
  if (!answer) return std::nullopt;
  return ComposeExpiringLeases(ReadTenants(context.Data()), ToDate(context.clock().Today()),
                               S(*answer));
}

}  // namespace tenvora
