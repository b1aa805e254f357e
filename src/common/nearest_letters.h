#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

// The data files are Windows-1252, so a name such as "Łukasz" or "Dvořák" cannot be stored
// as typed. Nothing is replaced without the user's word: the window that saves asks first,
// naming the characters and showing the text it would store instead.

// The characters of `text` (UTF-8) that Windows-1252 cannot hold, each once, in the order
// they first appear ("Dvořák" gives {"ř"}). A broken UTF-8 byte counts as "\uFFFD".
std::vector<std::string> CharactersOutsideCp1252(std::string_view text);

// `text` with each character Windows-1252 cannot hold put as the nearest it can: the letter
// without its marks ("ř" → "r", "ǖ" → "ü"), the base letter of those without a decomposition
// ("Ł" → "L", "đ" → "d", "ı" → "i"), the Windows-1252 form of a quote, dash or space
// ("‐" → "-", "‛" → "‘"), a ligature's letters ("ﬁ" → "fi"); a combining mark joins the
// letter before it when Windows-1252 has the pair ("e" + U+0301 → "é") and is dropped
// otherwise. "?" only when nothing is near. Characters Windows-1252 holds (ß, Œ, Ø, “ ”, –)
// stay as they are.
std::string NearestCp1252Text(std::string_view text);

}  // namespace tenvora
