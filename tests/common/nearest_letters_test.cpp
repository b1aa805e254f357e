#include "common/nearest_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codepage.h"

namespace tenvora {
namespace {

TEST(NearestLettersTest, EachCharacterTheFilesCannotHoldGetsItsNearest) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"Łukasz", "Lukasz"},
      {"Dvořák", "Dvor\xC3\xA1k"},  // á is Windows-1252 and stays; ř loses its caron
      {"łódź",
       "l\xC3\xB3"
       "dz"},
      {"Đorđe Đukić", "Dorde Dukic"},
      {"Øresund ø", "\xC3\x98resund \xC3\xB8"},  // Windows-1252 holds Ø and ø
      {"Straße",
       "Stra\xC3\x9F"
       "e"},                                 // and ß
      {"Œuvre œ", "\xC5\x92uvre \xC5\x93"},  // and Œ œ
      {"Šťastný Žižka", "\xC5\xA0tastn\xC3\xBD \xC5\xBDi\xC5\xBEka"},
      {"Ħal ı Ŧ", "Hal i T"},
      {"Ǻ ǖ", "\xC3\x85 \xC3\xBC"},  // a mark Windows-1252 holds stays
      {"Nguyễn Thị Ắ", "Nguy\xC3\xAAn Thi \xC3\x81"},
      {"e\xCC\x81t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // a combining acute joins its letter
      {"r\xCC\x8C", "r"},                           // and is dropped when it cannot
      // Quotes and dashes: Windows-1252's own stay, the others take their form.
      {"\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x93 \xE2\x80\x94 "
       "\xE2\x80\xA6",
       "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x93 \xE2\x80\x94 "
       "\xE2\x80\xA6"},
      {"a\xE2\x80\x90"
       "b \xE2\x80\x92 \xE2\x80\x95 \xE2\x88\x92"
       "5",
       "a-b \xE2\x80\x93 \xE2\x80\x94 -5"},
      {"\xE2\x80\x9B"
       "a\xE2\x80\x9F \xE2\x80\xB2 \xE2\x80\xB3",
       "\xE2\x80\x98"
       "a\xE2\x80\x9C ' \""},
      {"\xCA\xBC"
       "a",
       "\xE2\x80\x99"
       "a"},  // modifier apostrophe
      {"a\xE2\x80\x83"
       "b\xE2\x80\x8B"
       "c",
       "a bc"},  // em space, zero-width space
      {"\xEF\xAC\x81"
       "le \xEF\xBC\xA1\xEF\xBC\x91",
       "file A1"},  // ligature, full-width
      // Nothing near: "?".
      {"Ελένη", "?????"},
      {"東京 ☃", "?? ?"},
      {"\xF0\x9F\x98\x80", "?"},
      {"bad\xFF", "bad?"},
      {"", ""},
      {"plain ASCII, $1,200.00", "plain ASCII, $1,200.00"},
  };
  for (const Case& c : cases) {
    const std::string stored = NearestCp1252Text(c.typed);
    EXPECT_EQ(stored, c.stored) << c.typed;
    // Whatever is proposed goes to disk and back unchanged.
    EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(stored)), stored) << c.typed;
    EXPECT_TRUE(CharactersOutsideCp1252(stored).empty()) << c.typed;
  }
}

TEST(NearestLettersTest, NamesEachCharacterOnceInOrder) {
  EXPECT_EQ(CharactersOutsideCp1252("Łukasz Dvořák Łoś ř"),
            (std::vector<std::string>{"Ł", "ř", "ś"}));
  EXPECT_TRUE(CharactersOutsideCp1252("Müller Œuvre € “quoted” — Straße").empty());
  EXPECT_EQ(CharactersOutsideCp1252("x\xFFy\xFE"), (std::vector<std::string>{"\uFFFD"}));
}

// Every letter with marks in the Latin blocks has a letter near it, never "?".
TEST(NearestLettersTest, EveryLatinLetterWithMarksHasANearLetter) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  for (const Range& range : {Range{0x0100, 0x017F}, Range{0x1E00, 0x1E9B}, Range{0x1EA0, 0x1EF9}}) {
    for (char32_t cp = range.first; cp <= range.last; ++cp) {
      std::string text;
      text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      if (cp < 0x800)
        text = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
      const std::string nearest = NearestCp1252Text(text);
      EXPECT_NE(nearest, "?") << std::hex << static_cast<unsigned>(cp);
      EXPECT_FALSE(nearest.empty()) << std::hex << static_cast<unsigned>(cp);
    }
  }
}

}  // namespace
}  // namespace tenvora
