#pragma once

#include <string>
#include <vector>

#include "common/date.h"
#include "data/company.h"
#include "richtext/rtf.h"
#include "richtext/styled_text.h"

namespace tenvora {

// The face a new letter is written in.
inline constexpr const char* kLetterFont = "Arial";
inline constexpr int kLetterPoints = 10;

// A new letter: CompanyName centred at 24 points, the address, city line and phone centred
// at 14, then three empty lines at 10 points, left-aligned (the cursor goes to the first).
richtext::StyledDocument LetterheadDocument(const CompanyInfo& company);
// The paragraph the cursor is left in.
inline constexpr int kLetterBodyParagraph = 4;

// What the Insert menu's "&Date" offers for this moment, in menu order: "m-d-yyyy",
// "mm-dd-yyyy", "mmm-d-yyyy", "ddd, mmm-d-yyyy", "mmmm-d-yyyy", "dddd, mmmm-d-yyyy",
// "m/d/yyyy", "mm/d/yyyy", "M-d-yyyy h:nn:ss am/pm", "ddd, M-d-yyyy h:nn:ss am/pm".
std::vector<std::string> LetterDateChoices(Date date, int hour, int minute, int second);

// What the letter window says once when a file it opens holds what a letter cannot keep:
// "This letter holds pictures and footnotes that Tenvora cannot keep; they will not be in
// the file you save." (the kinds found, in a fixed order, joined by ", " and " and "). Empty
// when the file held nothing of the kind.
std::string UnkeptContentMessage(const richtext::Unkept& unkept);

// "Landlord Name && Address": the three lines, each followed by a line break.
std::string LandlordNameAndAddress(const CompanyInfo& company);

}  // namespace tenvora
