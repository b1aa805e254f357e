#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/company.h"
#include "data/register.h"
#include "data/unit_records.h"

class QComboBox;

namespace tenvora {

class AppContext;
class Surface;

// One rent payment of the chosen month, with its unit's due day and rent.
struct RentRollEntry {
  std::string unit_id;
  std::string date_due;  // empty when no tenant record has the unit
  std::string date_paid;
  std::string amount_due;  // empty when no tenant record has the unit
  Money amount_paid;
  std::string paid_by;
  std::string purpose;

  friend bool operator==(const RentRollEntry&, const RentRollEntry&) = default;
};

struct RentRollReport {
  std::vector<RentRollEntry> entries;  // in transaction-number order
  Money total;
  // False when the register could not be read to its end: the report is then no report.
  bool readable = true;
};

// The transactions whose memo contains `month` + " Payment" (case counts) and whose date's
// four-digit year is `year`, whatever their type. Due day and rent come from the first
// tenant record of the transaction's unit; a payment without a unit, or whose unit has no
// tenant record, gets neither.
//
// The scan takes the register a piece at a time, in order, so it never holds the register.
// It looks the units up in `tenants`, which must outlive it.
class RentRollScan {
 public:
  RentRollScan(const TenantTable& tenants, std::string_view month, std::string_view year);
  RentRollScan(TenantTable&& tenants, std::string_view month, std::string_view year) = delete;
  // The piece's records 1 … Count(), the next ones of the register.
  void Add(const RegisterSnapshot& piece);
  const RentRollReport& Report() const { return report_; }

 private:
  bool YearMatches(int year);

  struct Due {
    std::string_view day;
    std::string_view amount;
  };
  // The first tenant record of each unit; the views lie in the tenants' table.
  std::unordered_map<std::string_view, Due> by_unit_;
  std::string phrase_;  // in the stored code page
  std::string year_;
  int last_year_ = 0;
  bool last_year_matches_ = false;
  RentRollReport report_;
};

// The report over a register held whole.
RentRollReport BuildRentRoll(const RegisterSnapshot& snapshot, const TenantTable& tenants,
                             std::string_view month, std::string_view year);
// The report over the data folder's register, read in pieces of `piece_records`.
RentRollReport BuildRentRoll(const DataDir& dir, const TenantTable& tenants, std::string_view month,
                             std::string_view year, int32_t piece_records = kRegisterPieceRecords);

// "Rent Roll" under the letterhead, with the preview off: EndDocument prints it.
void ComposeRentRoll(Surface& surface, const CompanyInfo& company, std::string_view month,
                     std::string_view year, const RentRollReport& report);

// The year list: `today`'s year and the ten before it, newest first.
std::vector<std::string> RentRollYears(Date today);

// "Rent Roll Report": pick a month and a year, print the month's rent payments.
class RentRoll : public QDialog {
  Q_OBJECT
 public:
  explicit RentRoll(AppContext& context, QWidget* parent = nullptr);

  // Centres the window and shows it.
  void Present();
  // "&Print": composes and prints, then hides the window.
  void PrintRentRoll();
  // "Export to C&SV...": the same month as a CSV file the user names; the window stays.
  bool ExportToCsv();

 protected:
  void reject() override;  // "&Cancel", Esc and the title bar hide the window

 private:
  AppContext& context_;
  QComboBox* month_ = nullptr;
  QComboBox* year_ = nullptr;
};

// "Rent R&oll" on the main window: shows the one rent roll window of the run.
RentRoll* OpenRentRoll(AppContext& context);

}  // namespace tenvora
