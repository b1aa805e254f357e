/*
 * Turns a typed unit id into a file name and locates that unit's file in the data folder. A byte
 * that cannot appear in a name is percent-escaped, and so is a "%" that already looks like an
 * escape. FindUnitFile first tries the exact name. Failing that, it takes a single
 * case-insensitive match, but only when no other listed unit id differs from this one just in
 * case.
 */
#include "data/unit_file_name.h"

#include <system_error>

namespace tenvora {
namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The byte arrives unsigned, so bytes above 0x7F (UTF-8 or code-page text) are not below 0x20 and
// stay in the name unchanged.
bool CannotStandInName(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

// High nibble first, then low: ':' (0x3A) gives "%3A", and '%' (0x25) gives "%25".
void AppendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::optional<std::string> UnitFileName(std::string_view unit_id, std::string_view extension) {
  if (unit_id.empty() || unit_id == "." || unit_id == "..") return std::nullopt;
  std::string name;
  name.reserve(unit_id.size() + extension.size());
  for (std::size_t i = 0; i < unit_id.size(); ++i) {
    const auto c = static_cast<unsigned char>(unit_id[i]);
    // For "a%2F", the '%' is followed by '2' and 'F', so it becomes "%25" and "2F" is copied,
    // giving "a%252F". A trailing "%" or "%G1" cannot be read as an escape and is kept as it is.
    const bool looks_escaped = c == '%' && i + 2 < unit_id.size() && IsHexDigit(unit_id[i + 1]) &&
                               IsHexDigit(unit_id[i + 2]);
    if (CannotStandInName(c) || looks_escaped) {
      AppendEscaped(name, c);
    } else {
      name += static_cast<char>(c);
    }
  }
  name += extension;
  return name;
}

UnitFile FindUnitFile(const DataDir& dir, std::string_view unit_id, std::string_view extension,
                      const std::vector<std::string>& unit_ids) {
  UnitFile file;
  const std::optional<std::string> name = UnitFileName(unit_id, extension);
  // An id with no name leaves `path` empty and `exists` false; callers test path.empty().
  if (!name) return file;
  file.path = dir.Root() / *name;
  std::error_code ec;
  // An error from exists() reads as "not there" and falls through to the case search.
  if (std::filesystem::exists(file.path, ec)) {
    file.exists = true;
    return file;
  }
  for (const std::string& other : unit_ids) {
    // Another unit could own a file of another spelling: only the exact name is this one's.
    if (other != unit_id && EqualsIgnoreCase(other, unit_id)) return file;
  }
  std::filesystem::path found;
  int candidates = 0;
  // Iteration stops quietly at the first error. An unreadable folder leaves candidates at 0, so
  // the exact-name path comes back.
  for (std::filesystem::directory_iterator it(dir.Root(), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (EqualsIgnoreCase(it->path().filename().string(), *name)) {
      found = it->path();
      ++candidates;
    }
  }
  // Two or more files that differ from the name only in case are ambiguous, so none is taken and
  // the exact name stays.
  if (candidates == 1) {
    file.path = found;
    file.exists = true;
  }
  return file;
}

}  // namespace tenvora
