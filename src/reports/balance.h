#pragma once

#include <QWidget>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/data_dir.h"
#include "data/unit_records.h"

class QListWidget;

namespace tenvora {

class AppContext;

inline constexpr const char* kNoTenantSelectedMessage =
    "You must first select a tenant for this report.";
inline constexpr const char* kAllTenants = "All";

// A transaction of the tenant, as the statement prints it (texts trimmed, UTF-8).
struct LedgerEntry {
  char type = ' ';  // 'I', 'D', 'C', 'F' (others are not kept)
  std::string unit;
  std::string payee;
  std::string date;
  Money amount;
  std::string memo;
  friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

// The transactions of each tenant in register order, gathered in one pass: a transaction
// belongs to a tenant when its trimmed payee is the RenterName and its unit the UnitId,
// both exactly. `readable` (when given) is false when Rent.Dat could not be read.
std::vector<std::vector<LedgerEntry>> GatherLedgers(const DataDir& dir,
                                                    const std::vector<TenantRecord>& tenants,
                                                    bool* readable = nullptr);

// The due dates from the lease start up to and including `today`: the start, then the start
// plus one month, two months, … each on the start's day or the last day of a shorter month.
std::vector<Date> RentDueDates(Date lease_start, Date today);

// The rent as the statement shows it and counts it: a leading "$" is dropped; the value is
// the leading number once thousands commas are removed ("$1,200.00" → 1200).
std::string RentAmountText(std::string_view rent_amount);
Money RentAmountValue(std::string_view rent_amount);

// The statement of one tenant, lines ending CR LF: whose it is ("Linda Kowalski - Unit B2 -
// as of 03/15/2026"), then deposits, credits and fees, rents due, rents paid, and the
// balance.
std::string BalanceStatement(const TenantRecord& tenant, const std::vector<LedgerEntry>& ledger,
                             Date today);

// Several statements one after another, separated by a line of 66 "=" and a form feed, so
// that each starts on a page of its own.
std::string JoinStatements(const std::vector<std::string>& statements);

// Statements estimated at this many bytes and more are composed in two runs side by side.
inline constexpr std::size_t kComposeSideBySideFrom = std::size_t{16} << 20;

// What "&Print" puts into Final Edit: the statements of `tenants` (in their order) over the
// register, one after another as JoinStatements separates them. `readable` (when given) is
// false when the register could not be read. `side_by_side_from` is there for tests, to see
// the two runs at work on a short register; the text is the same whatever it is.
std::string BalanceReportText(const DataDir& dir, const std::vector<TenantRecord>& tenants,
                              Date today, bool* readable = nullptr,
                              std::size_t side_by_side_from = kComposeSideBySideFrom);

// The title of the statement of one tenant ("Statement - Linda Kowalski - B2"), or of all.
std::string StatementTitle(const TenantRecord& tenant);
inline constexpr const char* kAllStatementsTitle = "Statements - All Tenants";

// "Balance Report": choose a tenant, or "All", and put the statement into Final Edit.
class Balance : public QWidget {
  Q_OBJECT
 public:
  explicit Balance(AppContext& context, QWidget* parent = nullptr);

  // "&Print": false when nothing was selected or the register could not be read.
  bool Print();

  QListWidget* TenantList() const { return list_; }

 private:
  AppContext& context_;
  QListWidget* list_ = nullptr;
  TenantTable tenants_;  // row r (from 1) is tenants_[row_tenant_[r - 1]]
  std::vector<std::size_t> row_tenant_;
};

// "&Balance Report" on the main window.
Balance* OpenBalance(AppContext& context);

}  // namespace tenvora
