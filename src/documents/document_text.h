#pragma once

#include <string>
#include <string_view>

#include "common/date.h"

namespace tenvora {

// Helpers shared by the text documents (leases, notices, the rental application).

// A document as lines joined by CR LF; each paragraph is one line.
class DocumentLines {
 public:
  DocumentLines& Line(std::string_view line);
  // `count` empty lines.
  DocumentLines& Blank(int count = 1);
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
  bool first_ = true;
};

// A value typed by the user (a tenant field, an answer, a company item) as it goes into a
// document: as typed, except that a double quote becomes an apostrophe. A saved document is
// one quoted field, so a quote would cut it short when it is opened again.
std::string Typed(std::string_view value);

// A typed amount for a "$0.00" place: "$500.00" when the text is a number as a person types
// one (see ParseTypedNumber), otherwise the text as typed (empty stays empty).
std::string DollarsOrTyped(std::string_view value);

// Today in a letter: "March 05, 2001".
std::string LetterDate(Date date);

// A writing line of `length` underscores.
std::string WritingLine(int length);

}  // namespace tenvora
