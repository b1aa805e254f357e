/*
 * Builds the text pieces a letter window uses: a styled letterhead document built from the
 * company's fields, the strings the date menu offers, the warning about content a letter cannot
 * keep, and the landlord block. Each function is pure and returns its result by value. The
 * letterhead interns every run format in the document it returns, so the format ids it uses belong
 * to that document alone.
 */
#include "documents/letter_text.h"

#include <array>
#include <utility>

#include "common/format.h"

namespace tenvora {
namespace {

// The rich-text model counts size in half points, so a 24-point line is stored as 48 and
// kLetterPoints (10) as 20.
richtext::RunFormat LetterFormat(int points) {
  richtext::RunFormat format;
  format.font = kLetterFont;
  format.half_points = points * 2;
  return format;
}

}  // namespace

richtext::StyledDocument LetterheadDocument(const CompanyInfo& company) {
  richtext::StyledDocument document;
  // Each line's format is interned in the document under construction before the line is added,
  // and the paragraph mark takes the same format as its text.
  auto centred = [&](const std::string& text, int points) {
    const richtext::StyledDocument::FormatId format = document.Intern(LetterFormat(points));
    document.AddText(text, format);
    document.EndParagraph(richtext::Alignment::kCenter, format);
  };
  centred(company.CompanyName, 24);
  centred(company.CompanyAddress, 14);
  centred(company.CompanyCityStateZip, 14);
  centred(company.CompanyPhone, 14);
  // The three empty paragraphs carry only their mark format. After the four centred lines
  // (paragraphs 0 to 3), they are paragraphs 4, 5 and 6, which is why kLetterBodyParagraph is 4.
  const richtext::StyledDocument::FormatId body = document.Intern(LetterFormat(kLetterPoints));
  for (int i = 0; i < 3; ++i) document.EndParagraph(richtext::Alignment::kLeft, body);
  return document;
}

std::vector<std::string> LetterDateChoices(Date date, int hour, int minute, int second) {
  // The array's order is the menu order. All ten strings come from one moment, and only the last
  // two show the time.
  static constexpr std::array<const char*, 10> kPatterns = {"m-d-yyyy",
                                                            "mm-dd-yyyy",
                                                            "mmm-d-yyyy",
                                                            "ddd, mmm-d-yyyy",
                                                            "mmmm-d-yyyy",
                                                            "dddd, mmmm-d-yyyy",
                                                            "m/d/yyyy",
                                                            "mm/d/yyyy",
                                                            "M-d-yyyy h:nn:ss am/pm",
                                                            "ddd, M-d-yyyy h:nn:ss am/pm"};
  std::vector<std::string> choices;
  for (const char* pattern : kPatterns) {
    choices.push_back(FormatDateTime(date, hour, minute, second, pattern));
  }
  return choices;
}

std::string UnkeptContentMessage(const richtext::Unkept& unkept) {
  // The order of this table fixes the order of the kinds in the message, whatever order the file
  // held them in.
  const std::pair<bool, const char*> kinds[] = {
      {unkept.pictures, "pictures"}, {unkept.footnotes, "footnotes"},
      {unkept.fields, "fields"},     {unkept.hidden_text, "hidden text"},
      {unkept.headers, "headers"},   {unkept.footers, "footers"},
      {unkept.comments, "comments"},
  };
  std::vector<std::string> found;
  for (const auto& [held, name] : kinds) {
    if (held) found.emplace_back(name);
  }
  // An empty string means nothing was lost; the caller shows no message then.
  if (found.empty()) return {};
  std::string list = found.front();
  for (std::size_t i = 1; i < found.size(); ++i) {
    // The last kind is joined with " and " and earlier ones with ", ". With pictures, fields and
    // comments the list is "pictures, fields and comments"; with two kinds it is only " and ".
    list += i + 1 == found.size() ? " and " : ", ";
    list += found[i];
  }
  // Hidden text alone is one thing, not several.
  const bool one = found.size() == 1 && unkept.hidden_text;
  return "This letter holds " + list + " that Tenvora cannot keep; " + (one ? "it" : "they") +
         " will not be in the file you save.";
}

// Every line ends in CR LF, the last one too, so inserted text leaves the cursor at the start of a
// fresh line.
std::string LandlordNameAndAddress(const CompanyInfo& company) {
  return company.CompanyName + "\r\n" + company.CompanyAddress + "\r\n" +
         company.CompanyCityStateZip + "\r\n";
}

}  // namespace tenvora
