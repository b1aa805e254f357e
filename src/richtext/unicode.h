#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tenvora::richtext {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends one code point as UTF-8 (surrogates and values past U+10FFFF become U+FFFD).
void AppendUtf8(std::string& out, char32_t code_point);

// Reads the code point at `pos` and moves past it; invalid bytes read as U+FFFD, one byte
// at a time, so the caller always moves on.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

bool IsValidUtf8(std::string_view text);

// Windows-1252: the character of a byte (the five unassigned bytes map to the C1 controls
// of the same value), and the byte of a character, or -1 when the code page has none.
char32_t Cp1252ToUnicode(unsigned char byte);
int UnicodeToCp1252(char32_t code_point);

}  // namespace tenvora::richtext
