// The record and list file reader: any bytes read without a crash, a hang or undefined
// behaviour, in both read-failure modes; what was read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/record_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::ClearFolder();
  fuzz::WriteFile("Records.Dat", bytes);
  const auto path = fuzz::Folder() / "Records.Dat";
  const std::size_t fields = size > 0 ? 1 + data[0] % 24 : 13;
  bool readable = false;
  const std::vector<Record> kept =
      ReadAllRecords(path, fields, ReadFailure::kIgnore, &readable).ToRecords();
  if (!readable) std::abort();
  ReadAllRecords(path, fields, ReadFailure::kCloseAndGoOn);
  ReadAllItems(path);
  ReadAllLines(path);

  // Every record the writer makes reads back as it was written (the writer keeps quotes out).
  std::string again;
  for (const Record& record : kept) again += EncodeRecord(record);
  fuzz::WriteFile("Again.Dat", again);
  const std::vector<Record> back =
      ReadAllRecords(fuzz::Folder() / "Again.Dat", fields, ReadFailure::kIgnore).ToRecords();
  std::string twice;
  for (const Record& record : back) twice += EncodeRecord(record);
  if (twice != again) std::abort();
  return 0;
}
