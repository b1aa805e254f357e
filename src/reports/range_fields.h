#pragma once

#include <optional>

#include "reports/date_range.h"

class QLineEdit;
class QWidget;

namespace tenvora {

class Dialogs;

// The range a report window's From and To boxes hold. On a problem the window says so (the
// range check's message), the box at fault takes the focus, and there is no range.
std::optional<DateRange> CheckRangeFields(QWidget* window, Dialogs& dialogs, QLineEdit* from,
                                          QLineEdit* to);

}  // namespace tenvora
