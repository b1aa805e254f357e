#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "data/data_dir.h"
#include "data/owner_records.h"
#include "reports/column_listing.h"
#include "reports/date_range.h"

class QCloseEvent;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace tenvora {

class AppContext;
class Surface;

inline constexpr const char* kAllOwners = "All Owners";
inline constexpr const char* kNoOwnerMessage =
    "You must first select an owner or complex for this report.";
inline constexpr const char* kOwnersUnreadableMessage =
    "Tenvora could not read the property owners (PropOwn.dat). Owners can still be typed in.";
inline constexpr const char* kUnitOwnersUnreadableMessage =
    "Tenvora could not read the units of the owners (PropUnit.dat). No report was made.";
inline constexpr const char* kNoOwnersToReportMessage =
    "There are no property owners to report on.";

enum class OwnerReportKind { kExpense, kIncome, kDeposit, kBalance };

// "Expense Report", "Income Report", "Deposit Report", "Balance Report".
const char* OwnerReportTitle(OwnerReportKind kind);

// The title of the reports of `owners` (more than one: "All Owners") over `range` as typed:
// "Owner Expense Report - Maple Holdings - Jan-1-2026 to Mar-31-2026".
std::string OwnerReportsTitle(OwnerReportKind kind, const std::vector<std::string>& owners,
                              const DateRangeText& range);

// One owner's report: the listing (expense, income, deposit) or the totals (balance).
struct OwnerReport {
  std::string owner;
  std::vector<ListingRow> rows;  // in transaction-number order
  Money total;                   // of the rows as shown
  Money expenses;                // balance report: the "E" amounts as stored
  Money income;                  // balance report: the "I" amounts
  int64_t expense_items = 0;
  int64_t income_items = 0;
};

struct OwnerReports {
  std::vector<OwnerReport> reports;  // one per owner, in the order asked
  bool readable = true;              // false: Rent.Dat could not be read
};

// The report of one kind for each of `owners`, in one pass over the register: a transaction
// belongs to every owner that PropUnit.dat gives its unit (a unit may have more than one),
// when its date is a valid date within `range`. Lines with an empty unit id are passed over:
// they would claim every transaction without a unit. Expenses ("E") list their amount
// negated, income ("I") and deposits ("D") as stored.
OwnerReports BuildOwnerReports(const DataDir& dir, OwnerReportKind kind,
                               const std::vector<std::string>& owners,
                               const std::vector<UnitOwnerRecord>& unit_owners, DateRange range);

// One document holding every owner's report, each owner starting on a new page; margins
// 1080. With `preview` it stays for the preview window, otherwise EndDocument prints it.
void ComposeOwnerReports(Surface& surface, OwnerReportKind kind, const OwnerReports& reports,
                         const DateRangeText& range, bool preview);

// The owner list: "All Owners" and each distinct non-empty owner name, sorted as the list
// shows them (letter case aside).
std::vector<std::string> OwnerListEntries(const std::vector<OwnerRecord>& owners);

// "Property Reports": the four reports for one owner or every owner over a period.
class PropRpt : public QWidget {
  Q_OBJECT
 public:
  explicit PropRpt(AppContext& context, QWidget* parent = nullptr);

  // The main window's "Property &Reports": shows the window (made when there is none) and
  // hides the main window.
  static PropRpt* Open(AppContext& context);

  void ChoosePeriod(const QString& name);
  // A report command. False when a check refused it or nothing was made. With "CSV File"
  // chosen under "Print To:" the report goes to a CSV file the user names, and the window
  // stays as it is.
  bool MakeReport(OwnerReportKind kind);
  // "&Main Menu" and Esc: unloads the window; the main window shows again.
  void BackToMainMenu();

  QListWidget* OwnerList() const { return owner_list_; }
  QLineEdit* OwnerEdit() const { return owner_; }
  QComboBox* PeriodList() const { return period_; }
  QLineEdit* FromEdit() const { return from_; }
  QLineEdit* ToEdit() const { return to_; }
  QRadioButton* ScreenOption() const { return screen_; }
  QRadioButton* PrinterOption() const { return printer_; }
  QRadioButton* CsvOption() const { return csv_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Highlights the list's row that the box names (exactly), or none.
  void ShowChosenOwner();

  AppContext& context_;
  bool showing_choice_ = false;  // the list follows the box: not a choice of the user's
  QListWidget* owner_list_ = nullptr;
  QLineEdit* owner_ = nullptr;
  QComboBox* period_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QRadioButton* screen_ = nullptr;
  QRadioButton* printer_ = nullptr;
  QRadioButton* csv_ = nullptr;
};

}  // namespace tenvora
