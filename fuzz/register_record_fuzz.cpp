// Register records: any 153 (or fewer) bytes decode, and a decoded record encodes back to
// exactly the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/register.h"
#include "data/register_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TransactionRecord record = DecodeTransactionRecord(bytes);
  if (size >= kTransactionRecordSize &&
      EncodeTransactionRecord(record) != bytes.substr(0, kTransactionRecordSize)) {
    std::abort();
  }
  const UnitLinkRecord link = DecodeUnitLinkRecord(bytes);
  if (size >= kUnitLinkRecordSize &&
      EncodeUnitLinkRecord(link.UnitId) != bytes.substr(0, kUnitLinkRecordSize)) {
    std::abort();
  }
  VoidedRecord(record);
  record.TrimmedPayee();
  record.Amount.TenThousandths();

  // A journal decodes only when whole, and then encodes to the same bytes.
  if (auto writes = DecodeRegisterJournal(bytes)) {
    if (EncodeRegisterJournal(*writes) != bytes) std::abort();
  }
  return 0;
}
