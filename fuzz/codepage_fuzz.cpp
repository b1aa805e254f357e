// Windows-1252 conversion: every byte string survives the trip to UTF-8 and back, and no
// malformed UTF-8 turns into a quote or a NUL on the way to the files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (Utf8ToCp1252(Cp1252ToUtf8(bytes)) != bytes) std::abort();

  const std::string out = Utf8ToCp1252(bytes);
  for (char special : {'"', '\0'}) {
    if (std::count(out.begin(), out.end(), special) !=
        std::count(bytes.begin(), bytes.end(), special)) {
      std::abort();
    }
  }
  if (out.size() > bytes.size()) std::abort();
  return 0;
}
