#pragma once

#include <QWidget>
#include <string>

#include "data/data_dir.h"
#include "reports/date_range.h"

class QLineEdit;

namespace tenvora {

class AppContext;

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
