// The register's files as any bytes: Rent.IDX, Rent.Dat, UnitLink.Dat and a journal. Reading
// never crashes, the count never passes the records, and a store and a void keep the count,
// the records and the links consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/register.h"
#include "data/register_journal.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto [idx, rest] = fuzz::SplitAt(bytes, "|");
  auto [rent, rest2] = fuzz::SplitAt(rest, "|");
  auto [links, journal] = fuzz::SplitAt(rest2, "|");
  fuzz::ClearFolder();
  fuzz::WriteFile("Rent.IDX", idx);
  fuzz::WriteFile("Rent.Dat", rent);
  fuzz::WriteFile("UnitLink.Dat", links);
  if (!journal.empty()) fuzz::WriteFile("Rent.Jnl", journal);
  const DataDir dir(fuzz::Folder());

  const TransactionCountState state = ReadTransactionCountState(dir);
  if (state.count < 0 || state.count > state.stored_records) std::abort();
  int32_t seen = 0;
  ForEachRegisterPiece(
      dir, true, [&](const RegisterSnapshot& piece, int32_t) { seen += piece.Count(); }, 7);
  if (seen != ReadTransactionCount(dir)) std::abort();

  TransactionRecord record;
  record.Payee = "Fuzz";
  record.TypeCode = "I";
  const int32_t next = ReadTransactionCount(dir) + 1;
  if (StoreTransaction(dir, next, record, "U1")) {
    if (ReadTransactionCount(dir) != next) std::abort();
    if (ReadTransaction(dir, next).TrimmedPayee() != "Fuzz") std::abort();
    if (ReadUnitLink(dir, next).TrimmedUnitId() != "U1") std::abort();
    if (!VoidTransaction(dir, next)) std::abort();
  }
  return 0;
}
