#include "data/register.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "common/codepage.h"
#include "common/format.h"
#include "common/number_text.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "data/register_journal.h"
#include "data/unit_records.h"

namespace tenvora {
namespace {

constexpr std::string_view kRentDat = "Rent.Dat";
constexpr std::string_view kUnitLinkDat = "UnitLink.Dat";
constexpr std::string_view kRentIdx = "Rent.IDX";

static_assert(kCategoryOffset + kCategoryWidth == kTransactionRecordSize);

constexpr std::string_view kVoidedPrefix = "VOIDED : ";
constexpr std::string_view kVoidedMemo = " - VOIDED : $";

// Converted to Windows-1252 first, then cut by bytes: a character that becomes one byte
// takes one position, as in the classic file.
std::string FixedWidth(std::string_view text, std::size_t width) {
  std::string bytes = Utf8ToCp1252(text);
  bytes.resize(width, ' ');
  return bytes;
}

// The text as the field would store it, back in UTF-8 (without the padding).
std::string CutToWidth(std::string_view text, std::size_t width) {
  std::string bytes = Utf8ToCp1252(text);
  if (bytes.size() > width) bytes.resize(width);
  return Cp1252ToUtf8(bytes);
}

// Reads up to `size` bytes at `offset` into `out`, through the fault seam. The number read
// (fewer where the file ends), or -1 with errno set when a read fails.
long long ReadRange(int fd, const std::filesystem::path& path, char* out, std::size_t size,
                    off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        io::Pread(fd, path, out + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

// Up to `max_bytes` of the file from its start. False, with `error` set, when it is there but
// cannot be read; `missing` tells a file that is not there at all.
bool ReadFilePrefix(const std::filesystem::path& path, std::size_t max_bytes, std::string* bytes,
                    std::string* error, bool* missing) {
  bytes->clear();
  *missing = false;
  const int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT;
    *error = ErrnoText("Cannot read", path);
    return false;
  }
  struct stat info {};
  bool ok = io::Fstat(fd, path, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    errno = EISDIR;
    ok = false;
  }
  if (ok) {
    // The size only bounds the read: memory follows what is wanted, never the file alone.
    bytes->resize(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), max_bytes));
    const long long got = ReadRange(fd, path, bytes->data(), bytes->size(), 0);
    ok = got >= 0;
    bytes->resize(ok ? static_cast<std::size_t>(got) : 0);
  }
  if (!ok) *error = ErrnoText("Cannot read", path);
  ::close(fd);
  return ok;
}

// The first `records` records of a register file for a reader (trailing bytes are not read,
// so a huge file costs nothing). A missing file is no bytes; one that cannot be read sets
// `error` (when given and still empty).
std::string ReadRecords(const std::filesystem::path& path, int32_t records, std::size_t size,
                        std::string* error) {
  std::string bytes;
  std::string why;
  bool missing = false;
  const std::size_t wanted = static_cast<std::size_t>(std::max(records, 0)) * size;
  if (!ReadFilePrefix(path, wanted, &bytes, &why, &missing) && !missing && error != nullptr &&
      error->empty()) {
    *error = why;
  }
  return bytes;
}

// Record n of a fixed-width file. False, with `error` set, when the file cannot be opened or
// read or does not hold the record in full.
bool ReadFixedRecord(const std::filesystem::path& path, int32_t n, std::size_t size,
                     std::string* bytes, std::string* error) {
  bytes->clear();
  if (n < 1) {
    *error = "There is no record " + std::to_string(n) + " in " + path.string();
    return false;
  }
  const int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = ErrnoText("Cannot read", path);
    return false;
  }
  bytes->resize(size);
  const long long got = ReadRange(fd, path, bytes->data(), size,
                                  static_cast<off_t>(n - 1) * static_cast<off_t>(size));
  if (got < 0) *error = ErrnoText("Cannot read", path);
  ::close(fd);
  if (got < 0) return false;
  if (static_cast<std::size_t>(got) < size) {
    *error = "Record " + std::to_string(n) + " is missing from " + path.string();
    return false;
  }
  return true;
}

// The readers' form: a record that cannot be read is the empty string.
std::string ReadFixedRecord(const std::filesystem::path& path, int32_t n, std::size_t size) {
  std::string bytes;
  std::string error;
  if (!ReadFixedRecord(path, n, size, &bytes, &error)) return {};
  return bytes;
}

// Reads `size` bytes at `offset` into `buffer` (kept at its capacity between pieces); fewer
// where the file ends, none when it is not open. False, with `error` set, when a read fails.
bool ReadPiece(int fd, const std::filesystem::path& path, off_t offset, std::size_t size,
               std::string* buffer, std::string* error) {
  if (fd < 0) {
    buffer->clear();
    return true;
  }
  // Only grown, never shrunk: after the first piece this costs nothing.
  if (buffer->size() < size) buffer->resize(size);
  const long long got = ReadRange(fd, path, buffer->data(), size, offset);
  if (got < 0) {
    *error = ErrnoText("Cannot read", path);
    buffer->clear();
    return false;
  }
  buffer->resize(static_cast<std::size_t>(got));
  return true;
}

// Opens a register file for the readers. -1 when it is missing (it then reads as empty); -1
// with `error` set when it is there but cannot be opened.
int OpenForReading(const std::filesystem::path& path, std::string* error) {
  const int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT && error->empty()) *error = ErrnoText("Cannot read", path);
  return fd;
}

// Fills a fixed-width file up to `records` whole records with `empty_record` when it is
// shorter, aligned to the record grid, so that every record in between reads as empty (blank
// texts, amount 0) and never as zeros. A missing file is created.
SaveResult PadFixedFile(const std::filesystem::path& path, int32_t records, std::size_t size,
                        std::string_view empty_record) {
  const off_t wanted = static_cast<off_t>(records) * static_cast<off_t>(size);
  struct stat info {};
  if (io::Stat(path, &info) == 0 && info.st_size >= wanted) return SaveResult::Ok();
  int fd = io::Open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return SaveResult::Failed(ErrnoText("Cannot open", path));
  bool ok = io::Fstat(fd, path, &info) == 0;
  if (ok && info.st_size < wanted) {
    std::string chunk;
    constexpr std::size_t kChunkRecords = 512;
    for (std::size_t i = 0; i < kChunkRecords; ++i) chunk += empty_record;
    off_t at = info.st_size;
    while (ok && at < wanted) {
      std::size_t phase = static_cast<std::size_t>(at % static_cast<off_t>(size));
      std::size_t length = std::min<off_t>(wanted - at, static_cast<off_t>(chunk.size() - phase));
      ok = WriteAt(fd, std::string_view(chunk).substr(phase, length), at, path);
      at += static_cast<off_t>(length);
    }
    ok = ok && SyncFile(fd, path) == 0;
    // Half a padding is no use to anyone: cut back to where the file was.
    if (!ok && ::ftruncate(fd, info.st_size) == 0) SyncFile(fd, path);
  }
  std::string error = ok ? "" : ErrnoText("Cannot write", path);
  ::close(fd);
  return ok ? SaveResult::Ok() : SaveResult::Failed(error);
}

void PutAmount(std::string& bytes, std::size_t offset, Money amount) {
  uint64_t value = static_cast<uint64_t>(amount.TenThousandths());
  for (std::size_t i = 0; i < kAmountWidth; ++i) {
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

const std::string& EmptyTransactionBytes() {
  static const std::string kBytes = EncodeTransactionRecord(TransactionRecord{});
  return kBytes;
}

const std::string& EmptyUnitLinkBytes() {
  static const std::string kBytes(kUnitLinkRecordSize, ' ');
  return kBytes;
}

// The id as a unit link stores it, trailing blanks removed: how a link and a unit id are
// compared, so that an id longer than the link's 35 bytes, or one with trailing blanks,
// still finds its unit.
std::string LinkKey(std::string_view unit_id) {
  std::string stored = DecodeUnitLinkRecord(EncodeUnitLinkRecord(unit_id)).UnitId;
  while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0')) stored.pop_back();
  return stored;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

TransactionRecord TransactionRecord::Empty() {
  return DecodeTransactionRecord(EmptyTransactionBytes());
}

UnitLinkRecord UnitLinkRecord::Empty() { return {std::string(kUnitLinkRecordSize, ' ')}; }

std::string EncodeTransactionRecord(const TransactionRecord& record) {
  std::string bytes;
  bytes.reserve(kTransactionRecordSize);
  bytes += FixedWidth(record.Payee, kPayeeWidth);
  bytes += FixedWidth(record.TypeCode, kTypeCodeWidth);
  bytes += FixedWidth(record.TransDate, kTransDateWidth);
  bytes.append(kAmountWidth, '\0');
  PutAmount(bytes, kAmountOffset, record.Amount);
  bytes += FixedWidth(record.Memo, kMemoWidth);
  bytes += FixedWidth(record.Category, kCategoryWidth);
  return bytes;
}

TransactionRecord DecodeTransactionRecord(std::string_view bytes) {
  if (bytes.size() < kTransactionRecordSize) bytes = EmptyTransactionBytes();
  TransactionRecord record;
  record.Payee = Cp1252ToUtf8(bytes.substr(kPayeeOffset, kPayeeWidth));
  record.TypeCode = Cp1252ToUtf8(bytes.substr(kTypeCodeOffset, kTypeCodeWidth));
  record.TransDate = Cp1252ToUtf8(bytes.substr(kTransDateOffset, kTransDateWidth));
  record.Amount = RegisterSnapshot::StoredAmount(bytes.data() + kAmountOffset);
  record.Memo = Cp1252ToUtf8(bytes.substr(kMemoOffset, kMemoWidth));
  record.Category = Cp1252ToUtf8(bytes.substr(kCategoryOffset, kCategoryWidth));
  return record;
}

std::string EncodeUnitLinkRecord(std::string_view unit_id) {
  return FixedWidth(unit_id, kUnitLinkRecordSize);
}

UnitLinkRecord DecodeUnitLinkRecord(std::string_view bytes) {
  if (bytes.size() < kUnitLinkRecordSize) return UnitLinkRecord::Empty();
  return {Cp1252ToUtf8(bytes.substr(0, kUnitLinkRecordSize))};
}

TransactionCountState ReadTransactionCountState(const DataDir& dir) {
  // A journal left by an interrupted change is settled before anything is read. When that
  // fails the files are still consistent as they stand (the journal only repeats bytes), so
  // reading goes on; writing refuses until it succeeds.
  TransactionCountState state;
  if (SaveResult recovered = RecoverRegister(dir); !recovered) {
    state.settled = false;
    state.error = recovered.error;
  }
  // A size that cannot be learned is no count: taking it as 0 would make the next entry
  // overwrite transaction 1.
  const std::filesystem::path rent = dir.Resolve(kRentDat);
  struct stat info {};
  if (io::Stat(rent, &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      state.readable = false;
      state.error = "Cannot read " + rent.string() + ": " + std::strerror(EISDIR);
      return state;
    }
    state.stored_records = static_cast<int32_t>(std::min<std::uint64_t>(
        static_cast<std::uint64_t>(info.st_size) / kTransactionRecordSize, kMaxTransactionNumber));
  } else if (errno != ENOENT) {
    state.readable = false;
    state.error = ErrnoText("Cannot read", rent);
    return state;
  }
  state.count = state.stored_records;

  const std::filesystem::path path = dir.Resolve(kRentIdx);
  int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      state.readable = false;
      state.error = ErrnoText("Cannot read", path);
    }
    return state;  // missing: the records tell the count
  }
  // The count is a short line; anything longer is junk, and its start is enough to see so.
  char buffer[64];
  std::size_t got = 0;
  while (got < sizeof buffer) {
    ssize_t n = io::Read(fd, path, buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      state.readable = false;
      state.error = ErrnoText("Cannot read", path);
    }
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!state.readable) return state;

  std::string_view text(buffer, got);
  std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  // Written as a quoted item, it is the text between the quotes.
  const std::size_t first = line.find_first_not_of(' ');
  if (first != std::string_view::npos && line[first] == '"') {
    line = line.substr(first + 1);
    line = line.substr(0, line.find('"'));
  }
  // A byte-order mark, or text that does not start with a number, is not a count.
  if (line.substr(0, 3) == "\xEF\xBB\xBF") return state;
  const double value = std::round(LeadingNumber(line));
  // A count beyond the records would number transactions that are not there (and make the
  // next save pad the file out to it); one of 0 or less while records exist would make the
  // next save overwrite transaction 1. The records are what is there.
  if (std::isfinite(value) && value >= 1 && value <= state.stored_records) {
    state.count = static_cast<int32_t>(value);
  }
  state.canonical = text == EncodeNumberLine(state.count);
  return state;
}

int32_t ReadTransactionCount(const DataDir& dir) { return ReadTransactionCountState(dir).count; }

namespace {

// Ok when the register may be written from `state`; else why not.
SaveResult Writable(const TransactionCountState& state) {
  if (!state.settled || !state.readable) return SaveResult::Failed(state.error);
  return SaveResult::Ok();
}

}  // namespace

SaveResult WriteTransactionCount(const DataDir& dir, int32_t count) {
  if (count < 0) return SaveResult::Failed("A transaction count cannot be negative");
  std::string error;
  if (!ReplaceFile(dir.Resolve(kRentIdx), EncodeNumberLine(count),
                   dir.Resolve(TempNameFor(kRentIdx)), &error)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::Ok();
}

SaveResult RebuildUnitLinks(const DataDir& dir) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.settled) return SaveResult::Failed(state.error);
  const std::filesystem::path path = dir.Resolve(kUnitLinkDat);
  struct stat info {};
  // Only a lost link file is rebuilt: one that is there but cannot be read still holds the
  // links, and a passing fault must not cost them.
  if (io::Lstat(path, &info) == 0 || errno != ENOENT) {
    return SaveResult::Failed("UnitLink.Dat is there but cannot be read; it was left as it is");
  }
  if (SaveResult ready = Writable(state); !ready) return ready;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(state.count) * kUnitLinkRecordSize);
  for (int32_t i = 0; i < state.count; ++i) bytes += EmptyUnitLinkBytes();
  std::string error;
  if (!ReplaceFile(path, bytes, dir.Resolve(TempNameFor(kUnitLinkDat)), &error)) {
    return SaveResult::Failed(error);
  }
  if (!state.canonical) return WriteTransactionCount(dir, state.count);
  return SaveResult::Ok();
}

TransactionRecord ReadTransaction(const DataDir& dir, int32_t n) {
  RecoverRegister(dir);
  return DecodeTransactionRecord(ReadFixedRecord(dir.Resolve(kRentDat), n, kTransactionRecordSize));
}

UnitLinkRecord ReadUnitLink(const DataDir& dir, int32_t n) {
  RecoverRegister(dir);
  return DecodeUnitLinkRecord(ReadFixedRecord(dir.Resolve(kUnitLinkDat), n, kUnitLinkRecordSize));
}

SaveResult StoreTransaction(const DataDir& dir, int32_t n, const TransactionRecord& record,
                            std::string_view unit_id) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (SaveResult ready = Writable(state); !ready) return ready;
  // One past the last transaction at most: a save never pads the register out.
  if (n < 1 || n > state.count + 1 || n > kMaxTransactionNumber) {
    return SaveResult::Failed("Invalid transaction number " + std::to_string(n));
  }
  // A link file shorter than the register (links lost earlier) is filled up with blank links
  // first; they read the same as the missing ones, so this needs no journal.
  SaveResult padded =
      PadFixedFile(dir.Resolve(kUnitLinkDat), n - 1, kUnitLinkRecordSize, EmptyUnitLinkBytes());
  if (!padded) return padded;
  std::vector<RegisterWrite> writes = {
      {RegisterFile::kUnitLinkDat, static_cast<std::uint64_t>(n - 1) * kUnitLinkRecordSize,
       EncodeUnitLinkRecord(unit_id)},
      {RegisterFile::kRentDat, static_cast<std::uint64_t>(n - 1) * kTransactionRecordSize,
       EncodeTransactionRecord(record)}};
  const int32_t count = std::max(n, state.count);
  if (count != state.count || !state.canonical) {
    writes.push_back({RegisterFile::kRentIdx, 0, EncodeNumberLine(count)});
  }
  return ApplyRegisterChange(dir, writes);
}

SaveResult StoreNewTransactions(const DataDir& dir, const std::vector<NewTransaction>& transactions,
                                const std::vector<CompanionFileChange>& files, int32_t* first) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (SaveResult ready = Writable(state); !ready) return ready;
  const auto added = static_cast<int64_t>(transactions.size());
  if (added > int64_t{kMaxTransactionNumber} - state.count) {
    return SaveResult::Failed("The register cannot hold " + std::to_string(added) +
                              " more transactions");
  }
  if (added * static_cast<int64_t>(kTransactionRecordSize) >
      static_cast<int64_t>(kMaxRegisterWriteBytes)) {
    return SaveResult::Failed("Too many transactions for one change (" + std::to_string(added) +
                              "); enter them in smaller parts");
  }
  for (const CompanionFileChange& file : files) {
    if (file.file != RegisterFile::kScheduleDat && file.file != RegisterFile::kImportedDat) {
      return SaveResult::Failed("Not a file that changes with the register");
    }
    if (file.bytes.size() > kMaxRegisterWriteBytes) {
      return SaveResult::Failed("A file changing with the register is too large");
    }
  }
  const int32_t next = state.count + 1;
  if (first) *first = next;
  std::vector<RegisterWrite> writes;
  if (added > 0) {
    SaveResult padded = PadFixedFile(dir.Resolve(kUnitLinkDat), state.count, kUnitLinkRecordSize,
                                     EmptyUnitLinkBytes());
    if (!padded) return padded;
    std::string links;
    std::string records;
    links.reserve(transactions.size() * kUnitLinkRecordSize);
    records.reserve(transactions.size() * kTransactionRecordSize);
    for (const NewTransaction& transaction : transactions) {
      links += EncodeUnitLinkRecord(transaction.unit_id);
      records += EncodeTransactionRecord(transaction.record);
    }
    writes.push_back({RegisterFile::kUnitLinkDat,
                      static_cast<std::uint64_t>(state.count) * kUnitLinkRecordSize,
                      std::move(links)});
    writes.push_back({RegisterFile::kRentDat,
                      static_cast<std::uint64_t>(state.count) * kTransactionRecordSize,
                      std::move(records)});
  }
  for (const CompanionFileChange& file : files) writes.push_back({file.file, 0, file.bytes});
  const int32_t count = state.count + static_cast<int32_t>(added);
  if (count != state.count || !state.canonical) {
    writes.push_back({RegisterFile::kRentIdx, 0, EncodeNumberLine(count)});
  }
  if (writes.empty()) return SaveResult::Ok();
  return ApplyRegisterChange(dir, writes);
}

TransactionRecord VoidedRecord(const TransactionRecord& record) {
  TransactionRecord voided = record;
  std::string old_payee = Cp1252ToUtf8(FixedWidth(record.Payee, kPayeeWidth));
  voided.Payee = CutToWidth(std::string(kVoidedPrefix) + old_payee, kPayeeWidth);
  voided.Memo = CutToWidth(std::string(TrimBlanks(record.Memo)) + std::string(kVoidedMemo) +
                               FormatMoney(record.Amount, "0.00"),
                           kMemoWidth);
  voided.Amount = Money();
  return voided;
}

SaveResult VoidTransaction(const DataDir& dir, int32_t n) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (SaveResult ready = Writable(state); !ready) return ready;
  if (n < 1 || n > state.count) {
    return SaveResult::Failed("Invalid transaction number " + std::to_string(n));
  }
  // The void keeps the record's type, date and category and moves its payee and amount into
  // the memo: without the record there is nothing to keep, and an empty voided record would
  // lose it all.
  std::string old_bytes;
  std::string error;
  if (!ReadFixedRecord(dir.Resolve(kRentDat), n, kTransactionRecordSize, &old_bytes, &error)) {
    return SaveResult::Failed(error);
  }
  std::vector<RegisterWrite> writes = {
      {RegisterFile::kRentDat, static_cast<std::uint64_t>(n - 1) * kTransactionRecordSize,
       EncodeTransactionRecord(VoidedRecord(DecodeTransactionRecord(old_bytes)))}};
  if (!state.canonical)
    writes.push_back({RegisterFile::kRentIdx, 0, EncodeNumberLine(state.count)});
  return ApplyRegisterChange(dir, writes);
}

VerifyUnitLinksResult VerifyUnitLinks(const DataDir& dir) {
  VerifyUnitLinksResult result;
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (SaveResult ready = Writable(state); !ready) {
    result.ok = false;
    result.error = ready.error;
    return result;
  }
  const int32_t count = state.count;
  bool readable = false;
  const UnitTable units = ReadUnits(dir, &readable);
  if (!readable) {
    result.units_unreadable = true;
    return result;
  }
  std::unordered_set<std::string> known;
  for (const UnitRecord& unit : units) known.insert(LinkKey(unit.UnitId));

  // Only the links of the transactions in use are read (and written back): bytes past them
  // belong to no transaction, and a file far larger than the register costs nothing.
  std::filesystem::path path = dir.Resolve(kUnitLinkDat);
  std::string bytes;
  bool missing = false;
  if (!ReadFilePrefix(path, static_cast<std::size_t>(count) * kUnitLinkRecordSize, &bytes,
                      &result.error, &missing)) {
    // No link file is nothing to check; one that cannot be read has not been checked.
    if (missing) {
      result.error.clear();
      return result;
    }
    result.ok = false;
    return result;
  }
  const std::size_t stored = bytes.size() / kUnitLinkRecordSize;
  std::vector<std::size_t> cleared;
  for (std::size_t i = 0; i < stored; ++i) {
    std::string_view link(bytes.data() + i * kUnitLinkRecordSize, kUnitLinkRecordSize);
    std::string id = Cp1252ToUtf8(link);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\0')) id.pop_back();
    if (id.empty() || known.count(id) > 0) continue;
    bytes.replace(i * kUnitLinkRecordSize, kUnitLinkRecordSize, EmptyUnitLinkBytes());
    cleared.push_back(i);
  }
  // The cleared links are written in place through the journal, in stretches that each
  // change holds: the bytes past the count were never read and stay as they are, and each
  // change is whole (a link is either its old id or blank, never half of one).
  std::vector<RegisterWrite> writes;
  int32_t pending = 0;  // links cleared by `writes`
  auto apply = [&]() {
    if (writes.empty()) return true;
    SaveResult applied = ApplyRegisterChange(dir, writes);
    writes.clear();
    if (!applied) {
      result.ok = false;
      result.error = applied.error;
      return false;
    }
    result.links_cleared += pending;
    pending = 0;
    return true;
  };
  constexpr std::size_t kStretchLinks = kMaxRegisterWriteBytes / kUnitLinkRecordSize;
  for (std::size_t k = 0; k < cleared.size();) {
    const std::size_t first = cleared[k];
    std::size_t last = first;
    while (k < cleared.size() && cleared[k] - first < kStretchLinks) {
      last = cleared[k++];
      ++pending;
    }
    writes.push_back(
        {RegisterFile::kUnitLinkDat, first * kUnitLinkRecordSize,
         bytes.substr(first * kUnitLinkRecordSize, (last - first + 1) * kUnitLinkRecordSize)});
    if (writes.size() == kMaxRegisterWrites && !apply()) return result;
  }
  apply();
  return result;
}

RegisterSnapshot::RegisterSnapshot(int32_t count, std::string rent_dat, std::string unit_link_dat)
    : count_(count),
      stored_(static_cast<int32_t>(
          std::min<std::size_t>(rent_dat.size() / kTransactionRecordSize, kMaxTransactionNumber))),
      rent_dat_(std::move(rent_dat)),
      unit_link_dat_(std::move(unit_link_dat)) {}

TransactionRecord RegisterSnapshot::Transaction(int32_t n) const {
  if (n < 1 || n > StoredRecords()) return TransactionRecord::Empty();
  return DecodeTransactionRecord(std::string_view(rent_dat_).substr(
      static_cast<std::size_t>(n - 1) * kTransactionRecordSize, kTransactionRecordSize));
}

UnitLinkRecord RegisterSnapshot::UnitLink(int32_t n) const {
  if (n < 1) return UnitLinkRecord::Empty();
  std::size_t offset = static_cast<std::size_t>(n - 1) * kUnitLinkRecordSize;
  if (offset + kUnitLinkRecordSize > unit_link_dat_.size()) return UnitLinkRecord::Empty();
  return DecodeUnitLinkRecord(std::string_view(unit_link_dat_).substr(offset, kUnitLinkRecordSize));
}

RegisterSnapshot ReadRegister(const DataDir& dir, bool with_unit_links, std::string* error) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable && error) *error = state.error;
  std::string rent = ReadRecords(dir.Resolve(kRentDat), state.count, kTransactionRecordSize, error);
  std::string links = with_unit_links ? ReadRecords(dir.Resolve(kUnitLinkDat), state.count,
                                                    kUnitLinkRecordSize, error)
                                      : "";
  return RegisterSnapshot(state.count, std::move(rent), std::move(links));
}

RegisterSnapshot ReadRegisterRecords(const DataDir& dir, int32_t first, int32_t n,
                                     std::string* error) {
  RegisterBlockReader reader(dir, /*with_unit_links=*/true);
  RegisterSnapshot block = reader.Read(first, n);
  if (error && !reader.Error().empty()) *error = reader.Error();
  return block;
}

void RegisterSnapshot::ReleaseBuffers(std::string* rent_dat, std::string* unit_link_dat) {
  *rent_dat = std::move(rent_dat_);
  *unit_link_dat = std::move(unit_link_dat_);
  *this = RegisterSnapshot();
}

RegisterBlockReader::RegisterBlockReader(const DataDir& dir, bool with_unit_links)
    : rent_path_(dir.Resolve(kRentDat)), links_path_(dir.Resolve(kUnitLinkDat)) {
  RecoverRegister(dir);
  rent_fd_ = OpenForReading(rent_path_, &error_);
  if (with_unit_links) links_fd_ = OpenForReading(links_path_, &error_);
}

RegisterBlockReader::~RegisterBlockReader() {
  if (rent_fd_ >= 0) ::close(rent_fd_);
  if (links_fd_ >= 0) ::close(links_fd_);
}

const RegisterSnapshot& RegisterBlockReader::Read(int32_t first, int32_t n) {
  std::string rent_bytes;
  std::string link_bytes;
  block_.ReleaseBuffers(&rent_bytes, &link_bytes);
  if (first < 1 || n <= 0 || !error_.empty()) {
    // Once a read has failed every block reads empty: the caller has been told through
    // Error(), and records pieced together around a failure would only mislead.
    block_ = RegisterSnapshot(std::max(n, 0), "", "");
    return block_;
  }
  const auto records = static_cast<std::size_t>(n);
  const off_t index = static_cast<off_t>(first - 1);
  if (!ReadPiece(rent_fd_, rent_path_, index * static_cast<off_t>(kTransactionRecordSize),
                 records * kTransactionRecordSize, &rent_bytes, &error_) ||
      !ReadPiece(links_fd_, links_path_, index * static_cast<off_t>(kUnitLinkRecordSize),
                 records * kUnitLinkRecordSize, &link_bytes, &error_)) {
    rent_bytes.clear();
    link_bytes.clear();
  }
  block_ = RegisterSnapshot(n, std::move(rent_bytes), std::move(link_bytes));
  return block_;
}

int32_t ForEachRegisterPiece(const DataDir& dir, bool with_unit_links,
                             const RegisterPieceVisit& visit, int32_t piece_records,
                             std::string* error) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable) {
    if (error) *error = state.error;
    return state.count;
  }
  ForEachRegisterPieceIn(dir, with_unit_links, 1, state.count, state.count, visit, piece_records,
                         error);
  return state.count;
}

void ForEachRegisterPieceIn(const DataDir& dir, bool with_unit_links, int32_t first, int32_t last,
                            int32_t count, const RegisterPieceVisit& visit, int32_t piece_records,
                            std::string* error) {
  piece_records = std::max<int32_t>(piece_records, 1);
  first = std::max<int32_t>(first, 1);
  last = std::min(last, count);
  RegisterBlockReader reader(dir, with_unit_links);
  int32_t short_at = 0;
  while (first <= last && reader.Error().empty()) {
    const int32_t n = std::min<int32_t>(piece_records, last - first + 1);
    const RegisterSnapshot& piece = reader.Read(first, n);
    if (!reader.Error().empty()) break;
    // The count never passes the whole records of Rent.Dat: a piece that holds fewer means
    // the file was cut short under the walk, and its records are not there to show.
    if (piece.StoredRecords() < n) {
      short_at = first + piece.StoredRecords();
      break;
    }
    visit(piece, first);
    if (n == last - first + 1) break;  // also keeps `first` from passing the largest number
    first += n;
  }
  if (error && !reader.Error().empty()) *error = reader.Error();
  if (error && short_at > 0) {
    *error = dir.Resolve(kRentDat).string() + " ends before transaction " +
             std::to_string(short_at) + " of " + std::to_string(count);
  }
}

}  // namespace tenvora
