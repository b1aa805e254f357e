#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tenvora {

// The data files are Windows-1252 on disk and UTF-8 in memory; these convert at the file
// boundary. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252: they
// are kept as the C1 control characters of the same value so that a file read and written
// back keeps its bytes.
std::string Cp1252ToUtf8(std::string_view bytes);

// A character that Windows-1252 cannot hold becomes "?". Invalid UTF-8 bytes become "?" too.
std::string Utf8ToCp1252(std::string_view text);

// True when Windows-1252 has a byte for the code point (the five undefined bytes' C1 controls
// included, as they read back).
bool Cp1252Holds(char32_t cp);

// The code point of the UTF-8 sequence at `*i`, moving `*i` past it; nothing (and one byte
// on) for a broken, overlong or surrogate sequence. `*i` must be inside `text`.
std::optional<char32_t> NextUtf8CodePoint(std::string_view text, std::size_t* i);

// Appends the UTF-8 bytes of a code point of the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tenvora
