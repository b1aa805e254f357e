#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "common/money.h"

#include "data/data_dir.h"
#include "reports/date_range.h"

class QLineEdit;

namespace tenvora {

class AppContext;

// One deposit of the report, as it lists it: texts trimmed, UTF-8.
struct DepositEntry {
  int32_t number = 0;
  std::string unit;       // " " for a received deposit whose unit RentUnit.Dat lacks
  bool received = false;  // the amount is above 0; otherwise a refund
  std::string name;       // "Paid By" or "REFUNDED TO"
  std::string date;
  Money amount;
  std::string memo;
  friend bool operator==(const DepositEntry&, const DepositEntry&) = default;
};

// The deposits of the report described below, in transaction-number order.
std::vector<DepositEntry> BuildDepositEntries(const DataDir& dir, DateRange range,
                                              bool* readable = nullptr);
// The report's text for those deposits.
std::string DepositReportText(const DateRangeText& text, const std::vector<DepositEntry>& entries);

// The deposit report's text, lines ending CR LF: "Deposit Report", the period, then a block
// for each deposit (type "D", or a category containing "Deposit") whose stored date is a
// valid date within `range`: received when its amount is above 0, a refund otherwise. A
// received deposit names its unit only when RentUnit.Dat has that unit (read once). `text`
// is the range as typed, for the period line. `readable` (when given) is false when Rent.Dat
// could not be read.
std::string BuildDepositReport(const DataDir& dir, const DateRangeText& text, DateRange range,
                               bool* readable = nullptr);

// "Deposit Report": asks for the range, then puts the report into Final Edit.
class DepositDate : public QWidget {
  Q_OBJECT
 public:
  explicit DepositDate(AppContext& context, QWidget* parent = nullptr);

  void Shortcut(RangeShortcut shortcut);
  // "Continue": false when a date was refused or the register could not be read.
  bool Continue();
  // "Export to C&SV...": the same deposits as a CSV file the user names; the window stays.
  bool ExportToCsv();

  QLineEdit* FromEdit() const { return from_; }
  QLineEdit* ToEdit() const { return to_; }

 private:
  AppContext& context_;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
};

// "&Deposit List" on the main window.
DepositDate* OpenDepositDate(AppContext& context);

}  // namespace tenvora
