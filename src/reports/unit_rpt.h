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
  std::optional<DateRange> period;  // the range it was built for
  bool readable = true;             // false: Rent.Dat could not be read
};

// Every transaction with a valid date within `range` and, when `unit` is given, whose unit
// is that unit (an empty unit id matches nothing, not the transactions without a unit).
// Income shows its amount, an expense its amount negated; only those two change the
// balance. A deposit, credit or fee shows its amount as stored (a refund negative) and
// leaves the balance alone.
TransactionListing BuildTransactionListing(const DataDir& dir,
                                           const std::optional<std::string>& unit, DateRange range);

// "Transaction Listing" under the letterhead, then the unit line and the period ("Period :
// 01/01/2026 Through 12/31/2026"), margins 1080; the column headings stand at 3780 or, when
// the heading reaches further, just below it. With `preview` the document stays for the
// preview window, otherwise EndDocument prints it.
void ComposeTransactionListing(Surface& surface, const CompanyInfo& company,
                               const std::optional<std::string>& unit,
                               const TransactionListing& listing, bool preview);

// BuildTransactionListing and ComposeTransactionListing in one pass over the register, the
// rows composed as they are read rather than kept: the same document. False, composing
// nothing, when the register cannot be read (kRegisterUnreadableMessage); should a read fail
// while composing (the register was read through just before), the document is ended
// without being printed, and what was composed stays on the surface.
bool ComposeTransactionReport(Surface& surface, const CompanyInfo& company, const DataDir& dir,
                              const std::optional<std::string>& unit, DateRange range,
                              bool preview);

// The range the transaction and deposit report windows open with: From the earliest valid
// date in the register as "mm/dd/yyyy" (empty when there is none), To the later of `today`
// and the latest valid date in the window's `to_format`, so that neither a transaction
// entered late with an earlier date nor a post-dated one is left out.
DateRangeText WholeRegisterRange(const DataDir& dir, Date today, const char* to_format);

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
