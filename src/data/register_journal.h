#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/save_result.h"

namespace tenvora {

// A change to the register touches up to three files: the record in Rent.Dat, its unit link
// in UnitLink.Dat and the count in Rent.IDX. A crash between those writes would leave a
// record without its link, or a count naming a record that was never written. So every
// change is first written whole to a journal beside them ("Rent.Jnl"): the new bytes of each
// file with their offsets and a checksum. Only once the journal is on disk are the files
// changed; then the journal is removed. A complete journal found later (after a crash) is
// applied again, which is harmless because it holds only final bytes; an incomplete one is a
// change that never started and is thrown away.

inline constexpr std::string_view kRegisterJournalName = "Rent.Jnl";

enum class RegisterFile : std::uint8_t {
  kRentDat = 1,
  kUnitLinkDat = 2,
  kRentIdx = 3,  // the bytes are the whole new content of the file
  // Record files that change together with the register (the recurring transactions'
  // "Schedule.Dat", the imported bank ids' "Imported.Dat"): whole new content, like Rent.IDX,
  // put in place by the crash-safe replace.
  kScheduleDat = 4,
  kImportedDat = 5,
};

// Whether a write holds the whole new content of its file (offset 0) rather than bytes at an
// offset of a file of fixed records.
inline bool IsWholeFileWrite(RegisterFile file) {
  return file == RegisterFile::kRentIdx || file == RegisterFile::kScheduleDat ||
         file == RegisterFile::kImportedDat;
}

struct RegisterWrite {
  RegisterFile file = RegisterFile::kRentDat;
  std::uint64_t offset = 0;
  std::string bytes;
  friend bool operator==(const RegisterWrite&, const RegisterWrite&) = default;
};

// A journal holds a record, a link and a count, a few stretches of cleared links, or a run of
// new records with their links, count and companion files: far below these.
inline constexpr std::size_t kMaxRegisterWrites = 16;
inline constexpr std::size_t kMaxRegisterWriteBytes = std::size_t{64} << 20;

// The journal's bytes: a magic word, the writes, a checksum over all of it and an end mark.
std::string EncodeRegisterJournal(const std::vector<RegisterWrite>& writes);
// nullopt unless the bytes are one whole journal whose checksum agrees.
std::optional<std::vector<RegisterWrite>> DecodeRegisterJournal(std::string_view bytes);

// Writes the journal, makes the changes and removes the journal. Fails without changing
// anything when the journal or one of the files cannot be opened or written before the first
// change; a failure while changing the files leaves the journal, so the change is completed
// by the next RecoverRegister.
SaveResult ApplyRegisterChange(const DataDir& dir, const std::vector<RegisterWrite>& writes);

// Completes a change a crash interrupted (a whole journal) or throws away one that never
// started (a partial journal) or that no change of this program wrote (a write past its
// file's end by more than one record). Ok when there is nothing to do. Called at start-up and
// before every register write; a failure means the register must not be written.
SaveResult RecoverRegister(const DataDir& dir);

// The hooks a test uses to stop a change part way, as a crash would: called before each step
// with its name ("journal", "Rent.Dat", "UnitLink.Dat", "Rent.IDX", "Schedule.Dat",
// "Imported.Dat", "remove"); returning false
// makes the change stop there and fail.
using RegisterStepHook = bool (*)(std::string_view step);
void SetRegisterStepHookForTesting(RegisterStepHook hook);

}  // namespace tenvora
