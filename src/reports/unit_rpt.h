#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/company.h"
#include "data/data_dir.h"
#include "reports/column_listing.h"
#include "reports/date_range.h"

class QLineEdit;
class QListWidget;

namespace tenvora {

class AppContext;
class Surface;

inline constexpr const char* kAllUnits = "All Units";
inline constexpr const char* kRegisterUnreadableMessage =
    "Tenvora could not read the transaction register (Rent.Dat). No report was made.";

// The transaction report's lines and balance.
struct TransactionListing {
  std::vector<ListingRow> rows;  // in transaction-number order
  Money balance;
  bool readable = true;  // false: Rent.Dat could not be read
};

// Every transaction with a valid date within `range` and, when `unit` is given, whose unit
// is that unit (an empty unit id matches nothing, not the transactions without a unit).
// Income shows its amount, an expense its amount negated; only those two change the
// balance. A deposit, credit or fee shows its amount as stored (a refund negative) and
// leaves the balance alone.
TransactionListing BuildTransactionListing(const DataDir& dir,
                                           const std::optional<std::string>& unit, DateRange range);

// "Transaction Listing" under the letterhead, margins 1080; with `preview` the document
// stays for the preview window, otherwise EndDocument prints it.
void ComposeTransactionListing(Surface& surface, const CompanyInfo& company,
                               const std::optional<std::string>& unit,
                               const TransactionListing& listing, bool preview);

// The From text the report windows open with: the first transaction's date as stored,
// blanks removed; empty for an empty register.
std::string FirstTransactionDate(const DataDir& dir);

// "Transaction Report": pick a unit or "All Units" and a date range, then view or print.
class UnitRpt : public QDialog {
  Q_OBJECT
 public:
  explicit UnitRpt(AppContext& context, QWidget* parent = nullptr);

  // Fills the unit list again (units may have changed since), centres and shows the window.
  void Present();

  void Shortcut(RangeShortcut shortcut);
  // "&View" (preview) and "&Print". False when a date was refused or nothing was made.
  bool MakeReport(bool preview);
  // "Export to C&SV...": the same listing as a CSV file the user names; the window stays.
  // False when a date was refused, the question cancelled or nothing was written.
  bool ExportToCsv();

  QListWidget* UnitList() const { return units_; }
  QLineEdit* FromEdit() const { return from_; }
  QLineEdit* ToEdit() const { return to_; }

 protected:
  void reject() override;  // "&Cancel", Esc and the title bar hide the window

 private:
  void FillUnits();

  AppContext& context_;
  QListWidget* units_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
};

// "Tr&ansaction Listings" on the main window: shows the one transaction report window.
UnitRpt* OpenUnitRpt(AppContext& context);

}  // namespace tenvora
