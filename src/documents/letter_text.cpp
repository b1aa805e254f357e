#include "documents/letter_text.h"

#include <array>

#include "common/format.h"

namespace tenvora {
namespace {

richtext::RunFormat LetterFormat(int points) {
  richtext::RunFormat format;
  format.font = kLetterFont;
  format.half_points = points * 2;
  return format;
}

}  // namespace

richtext::StyledDocument LetterheadDocument(const CompanyInfo& company) {
  richtext::StyledDocument document;
  auto centred = [&](const std::string& text, int points) {
    richtext::Paragraph paragraph;
    paragraph.alignment = richtext::Alignment::kCenter;
    paragraph.mark_format = LetterFormat(points);
    if (!text.empty()) paragraph.runs.push_back({text, paragraph.mark_format});
    document.paragraphs.push_back(std::move(paragraph));
  };
  centred(company.CompanyName, 24);
  centred(company.CompanyAddress, 14);
  centred(company.CompanyCityStateZip, 14);
  centred(company.CompanyPhone, 14);
  for (int i = 0; i < 3; ++i) {
    richtext::Paragraph empty;
    empty.mark_format = LetterFormat(kLetterPoints);
    document.paragraphs.push_back(std::move(empty));
  }
  return document;
}

std::vector<std::string> LetterDateChoices(Date date, int hour, int minute, int second) {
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

std::string LandlordNameAndAddress(const CompanyInfo& company) {
  return company.CompanyName + "\r\n" + company.CompanyAddress + "\r\n" +
         company.CompanyCityStateZip + "\r\n";
}

}  // namespace tenvora
