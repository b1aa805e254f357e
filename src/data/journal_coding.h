#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tenvora::journal_coding {

// The pieces the data layer's journals are written in: little-endian integers of a fixed
// width, and a checksum that tells a whole journal from one a crash cut short.

inline void PutInt(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Takes `bytes` bytes off the front of `in`; false when fewer are left.
inline bool GetInt(std::string_view& in, int bytes, std::uint64_t* value) {
  if (in.size() < static_cast<std::size_t>(bytes)) return false;
  *value = 0;
  for (int i = 0; i < bytes; ++i) {
    *value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  }
  in.remove_prefix(static_cast<std::size_t>(bytes));
  return true;
}

// FNV-1a, 64 bits.
inline std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace tenvora::journal_coding
