/*
 * Builds document text line by line with CR LF between lines, and formats typed values, amounts,
 * dates and writing lines for documents.
 */
#include "documents/document_text.h"

#include <optional>

#include "common/format.h"
#include "common/typed_number.h"

namespace tenvora {

DocumentLines& DocumentLines::Line(std::string_view line) {
  // The separator goes before every line except the first, so the text never ends in CR LF.
  if (!first_) text_ += "\r\n";
  first_ = false;
  text_ += line;
  return *this;
}

DocumentLines& DocumentLines::Blank(int count) {
  for (int i = 0; i < count; ++i) Line("");
  return *this;
}

std::string Typed(std::string_view value) {
  std::string text(value);
  for (char& c : text) {
    if (c == '"') c = '\'';
  }
  return text;
}

std::string DollarsOrTyped(std::string_view value) {
  const std::optional<Money> amount = ParseTypedNumber(value);
  return amount ? FormatMoney(*amount, "$0.00") : Typed(value);
}

std::string LetterDate(Date date) { return FormatDate(date, "mmmm dd, yyyy"); }

std::string WritingLine(int length) { return std::string(static_cast<std::size_t>(length), '_'); }

}  // namespace tenvora
