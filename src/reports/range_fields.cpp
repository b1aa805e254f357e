/*
 * Turns a report window's From and To boxes into a checked date range, or explains why it cannot.
 */
#include "reports/range_fields.h"

#include <QLineEdit>

#include "platform/dialogs.h"
#include "platform/qt_text.h"

namespace tenvora {

std::optional<DateRange> CheckRangeFields(QWidget* window, Dialogs& dialogs, QLineEdit* from,
                                          QLineEdit* to) {
  DateRange range;
  const RangeProblem problem = CheckDateRange(S(from->text()), S(to->text()), &range);
  if (problem == RangeProblem::kNone) return range;
  // The range check's own message is shown, then the box it blames takes the focus: the To box for
  // a To problem, the From box for any other.
  dialogs.Message(window, QString::fromUtf8(RangeProblemMessage(problem)));
  (problem == RangeProblem::kTo ? to : from)->setFocus();
  return std::nullopt;
}

}  // namespace tenvora
