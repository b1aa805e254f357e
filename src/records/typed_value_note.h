#pragma once

#include <QString>
#include <string_view>

class QLabel;
class QLineEdit;

namespace tenvora {

// The note for a typed value that reports will count as something other than the number it
// plainly shows: reports take the number the text starts with ("$62,000" counts as 0,
// "1,200" as 1). "Counts as 0 in reports. Type 62000 without "$" or commas." Empty when the
// two agree, or when the text shows no number at all.
QString TypedValueNote(std::string_view text);

// A quiet label that shows TypedValueNote of `edit` while it is typed in or filled, and is
// hidden when there is nothing to say. Nothing is refused and nothing stored changes.
QLabel* NewTypedValueNote(QLineEdit* edit);

}  // namespace tenvora
