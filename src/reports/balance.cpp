#include "reports/balance.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "common/codepage.h"
#include "common/format.h"
#include "common/number_text.h"
#include "context/app_context.h"
#include "data/register.h"
#include "documents/frm_lease.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "reports/register_scan.h"
#include "reports/unit_rpt.h"
#include "surface/document.h"

namespace tenvora {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Appends text stored in Windows-1252 as UTF-8; nearly all of it is ASCII, which goes in as
// it stands.
void AppendAsUtf8(std::string& out, std::string_view stored) {
  for (const char c : stored) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += Cp1252ToUtf8(stored);
      return;
    }
  }
  out.append(stored);
}

// Copies `text` to `at` and returns the place after it.
inline char* Put(char* at, std::string_view text) {
  return std::copy_n(text.data(), text.size(), at);
}
template <std::size_t N>
inline char* Put(char* at, const char (&literal)[N]) {
  std::memcpy(at, literal, N - 1);
  return at + N - 1;
}

// How far past its end PutPadded may read a text and write its copy.
constexpr std::size_t kCopySlack = 32;

// Copies `text` to `at` in runs of kCopySlack bytes, as a few wide moves instead of a call
// that works out the size first: the texts an entry prints are short.
inline char* PutPadded(char* at, std::string_view text) {
  for (std::size_t done = 0; done < text.size(); done += kCopySlack) {
    std::memcpy(at + done, text.data() + done, kCopySlack);
  }
  return at + text.size();
}

constexpr std::size_t kLargePage = 2 * 1024 * 1024;

// Asks the kernel to back a large block with large pages where it can. A block over a few
// megabytes is mapped fresh for each report and would otherwise be faulted in 4 KB at a time,
// which costs more than filling it. The block's start, up to the first large-page boundary,
// cannot have a large page: the kernel faults it in at once, where the kernel can, instead of
// a page at a time as it is written. Advice only: nothing changes when it is not taken.
void AdviseLargePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kWorthIt = 4 * 1024 * 1024;
  if (bytes < kWorthIt) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
  const uintptr_t large = (begin + kLargePage - 1) & ~(uintptr_t{kLargePage} - 1);
  if (large > begin && large <= end) {
    ::madvise(reinterpret_cast<void*>(begin), large - begin, MADV_POPULATE_WRITE);
  }
#endif
#else
  (void)data;
  (void)bytes;
#endif
}

// Memory of a multiple of kLargePage bytes mapped straight from the kernel on a large-page
// boundary, backed by large pages where the kernel can and given back whole when freed. The
// allocator hands out blocks of this size from memory faulted in 4 KB at a time, and a fault
// can cost more than composing the page it brings.
struct LargeBlockDelete {
  std::size_t bytes = 0;
  void operator()(char* block) const {
#if defined(__linux__)
    ::munmap(block, bytes);
#else
    ::operator delete[](block, std::align_val_t{kLargePage});
#endif
  }
};
using LargeBlock = std::unique_ptr<char[], LargeBlockDelete>;

// At least `bytes`, rounded up to a multiple of kLargePage.
LargeBlock NewLargeBlock(std::size_t bytes) {
  bytes = (std::max<std::size_t>(bytes, 1) + kLargePage - 1) / kLargePage * kLargePage;
#if defined(__linux__)
  // Mapped with a large page to spare, and what lies outside the boundaries unmapped.
  void* const mapped = ::mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t begin = (start + kLargePage - 1) & ~(uintptr_t{kLargePage} - 1);
  if (begin > start) ::munmap(mapped, begin - start);
  const uintptr_t end = start + bytes + kLargePage;
  if (end > begin + bytes) ::munmap(reinterpret_cast<void*>(begin + bytes), end - begin - bytes);
  LargeBlock block(reinterpret_cast<char*>(begin), LargeBlockDelete{bytes});
#else
  LargeBlock block(static_cast<char*>(::operator new[](bytes, std::align_val_t{kLargePage})),
                   LargeBlockDelete{bytes});
#endif
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  ::madvise(block.get(), bytes, MADV_HUGEPAGE);  // advice only, as AdviseLargePages
#endif
  return block;
}

// The statement text being composed, written through a pointer into a block so that a line
// costs a few stores instead of a string append for each of its pieces. Composing onto a
// string, the block is a small one that stays in the processor's cache, copied to the string
// whenever it fills. Composing on another thread for a string still being composed, the
// blocks are kept instead (of large pages: fresh memory faulted in 4 KB at a time would cost
// more than the composing) and copied to the string once, by AppendTo. Each TextOut has cache
// lines of its own: two composing side by side never write to one line.
class alignas(64) TextOut {
 public:
  // Composes onto the end of `out`.
  explicit TextOut(std::string& out) : out_(&out) { NewBlock(kBlockBytes); }
  // Keeps what is composed, for AppendTo.
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  // Where the next `bytes` may be written; Advance past what was written then.
  char* Room(std::size_t bytes) {
    if (static_cast<std::size_t>(end_ - at_) < bytes) MakeRoom(bytes);
    return at_;
  }
  void Advance(char* to) { at_ = to; }

  void Append(std::string_view text) {
    // A long text goes on to the string as it stands, not through the block.
    if (out_ && text.size() > kBlockBytes) {
      Flush();
      out_->append(text);
      return;
    }
    Advance(Put(Room(text.size()), text));
  }
  template <std::size_t N>
  void Append(const char (&literal)[N]) {
    Advance(Put(Room(N - 1), literal));
  }
  void Append(std::size_t count, char c) {
    char* const at = Room(count);
    std::memset(at, c, count);
    Advance(at + count);
  }

  // Hands what was written on to the string: once composing ends, and whenever the block
  // fills. Kept blocks stay where they are.
  void Flush() {
    if (!out_) return;
    out_->append(block_.get(), static_cast<std::size_t>(at_ - block_.get()));
    at_ = block_.get();
  }

  // Appends what was kept to `out`.
  void AppendTo(std::string& out) const {
    for (const Kept& kept : kept_) out.append(kept.bytes.get(), kept.size);
    if (large_) out.append(large_.get(), static_cast<std::size_t>(at_ - large_.get()));
  }

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  void NewBlock(std::size_t bytes) {
    block_ = std::make_unique_for_overwrite<char[]>(bytes);
    at_ = block_.get();
    end_ = at_ + bytes;
  }

  void MakeRoom(std::size_t bytes) {
    if (out_) {
      Flush();
      if (bytes > static_cast<std::size_t>(end_ - at_)) NewBlock(bytes);
      return;
    }
    if (large_) {
      const auto used = static_cast<std::size_t>(at_ - large_.get());
      kept_.push_back({std::move(large_), used});
    }
    // Blocks double from one large page up to 32 MB: few for a long text, little for a short.
    large_ = NewLargeBlock(std::max(bytes, next_large_));
    next_large_ = std::min<std::size_t>(2 * next_large_, 16 * kLargePage);
    at_ = large_.get();
    end_ = at_ + large_.get_deleter().bytes;
  }

  struct Kept {
    LargeBlock bytes;
    std::size_t size = 0;
  };
  std::string* out_ = nullptr;     // null: the blocks are kept
  std::unique_ptr<char[]> block_;  // composing onto out_
  std::vector<Kept> kept_;         // or kept, full,
  LargeBlock large_;               // and the one being written
  std::size_t next_large_ = kLargePage;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

// Runs work(0) … work(n - 1) side by side: all but the first on threads of their own (on this
// one when no thread can be had), the first on this one; returns when all have ended and
// passes on the first exception any of them threw.
template <typename Work>
void RunSideBySide(std::size_t n, const Work& work) {
  std::vector<std::exception_ptr> failures(n);
  const auto run = [&](std::size_t k) {
    try {
      work(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  others.reserve(n);
  for (std::size_t k = 1; k < n; ++k) {
    try {
      others.emplace_back(run, k);
    } catch (const std::system_error&) {
      run(k);
    }
  }
  if (n > 0) run(0);
  for (std::thread& other : others) other.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The threads a long piece of work is shared among: one a processor, up to four, and never
// fewer than two, so that even a machine of one processor takes the same paths as the others.
std::size_t SideBySideThreads() {
  constexpr unsigned kMostThreads = 4;
  return std::clamp<unsigned>(std::thread::hardware_concurrency(), 2, kMostThreads);
}

// The most FormatMoney(value, "$0.00") writes: a sign, "$" and the digits.
constexpr std::size_t kMoney00Bytes = 2 + kCentsTextBytes;

// FormatMoney(value, "$0.00") written at `at`, returning the place after it: it runs once per
// statement line of an amount, where parsing the pattern again each time would cost more
// than the rest.
char* PutMoney00(char* at, Money value) {
  const uint64_t cents = ShownCents(value);
  // A negative amount that rounds to nothing is shown without its sign.
  if (value < Money() && cents != 0) *at++ = '-';
  *at++ = '$';
  return PutCentsText(at, cents);
}

void AppendMoney00(TextOut& out, Money value) {
  out.Advance(PutMoney00(out.Room(kMoney00Bytes), value));
}

void Line(TextOut& out, std::string_view text = {}) {
  char* const at = out.Room(text.size() + kLineEnd.size());
  out.Advance(Put(Put(at, text), kLineEnd));
}

void Line(TextOut& out, std::string_view label, std::string_view value) {
  char* const at = out.Room(label.size() + value.size() + kLineEnd.size());
  out.Advance(Put(Put(Put(at, label), value), kLineEnd));
}

// One transaction of a ledger as the statement prints it; the views live for the visit.
struct EntryView {
  char type = ' ';
  std::string_view unit;
  std::string_view payee;
  std::string_view date;
  std::string_view memo;
  Money amount;
  bool padded = false;  // the date and memo may be read kCopySlack bytes past their end
};

// The lines an entry of each type opens with, up to "Date : ": the same for every entry of
// one unit and payee, so they are made once per ledger and copied whole.
class EntryHeads {
 public:
  std::string_view For(const EntryView& entry) {
    // A gathered ledger's entries all show the same two texts; another list may not.
    const bool seen =
        entry.unit.data() == seen_unit_.data() && entry.unit.size() == seen_unit_.size() &&
        entry.payee.data() == seen_payee_.data() && entry.payee.size() == seen_payee_.size();
    if (!seen) {
      if (!made_ || entry.unit != unit_ || entry.payee != payee_) Make(entry.unit, entry.payee);
      seen_unit_ = entry.unit;
      seen_payee_ = entry.payee;
    }
    switch (entry.type) {
      case 'D':
        return Head(deposit_);
      case 'C':
        return Head(credit_);
      case 'F':
        return Head(fee_);
      default:
        return Head(paid_);
    }
  }

 private:
  void Make(std::string_view unit, std::string_view payee) {
    made_ = true;
    unit_ = unit;
    payee_ = payee;
    const std::string unit_line = "UNIT : " + unit_ + "\r\n";
    deposit_ = "----- DEPOSIT -----\r\n" + unit_line + "Paid By : " + payee_ + "\r\nDate : ";
    const std::string given = unit_line + "Given to : " + payee_ + "\r\nDate : ";
    credit_ = "----- CREDIT -----\r\n" + given;
    fee_ = "----- FEE -----\r\n" + given;
    paid_ = "Paid By : " + payee_ + "\r\nDate : ";
    for (std::string* head : {&deposit_, &credit_, &fee_, &paid_}) head->append(kCopySlack, ' ');
  }
  // A head less the slack it is kept with, for PutPadded.
  static std::string_view Head(const std::string& kept) {
    return std::string_view(kept).substr(0, kept.size() - kCopySlack);
  }

  bool made_ = false;
  std::string unit_;
  std::string payee_;
  std::string_view seen_unit_;
  std::string_view seen_payee_;
  std::string deposit_;
  std::string credit_;
  std::string fee_;
  std::string paid_;
};

// An entry from its head on: the date, the amount, the memo when it has two characters or
// more, and the empty line after.
void PutEntry(TextOut& out, std::string_view head, const EntryView& entry) {
  constexpr std::size_t kFixedBytes =
      sizeof "\r\nAmount : " + kMoney00Bytes + sizeof "\r\nMemo : \r\n\r\n" + kCopySlack;
  char* at = out.Room(head.size() + entry.date.size() + entry.memo.size() + kFixedBytes);
  at = PutPadded(at, head);
  at = entry.padded ? PutPadded(at, entry.date) : Put(at, entry.date);
  at = Put(at, "\r\nAmount : ");
  at = PutMoney00(at, entry.amount);
  at = Put(at, "\r\n");
  if (entry.memo.size() >= 2) {
    at = Put(at, "Memo : ");
    at = entry.padded ? PutPadded(at, entry.memo) : Put(at, entry.memo);
    at = Put(at, "\r\n");
  }
  out.Advance(Put(at, "\r\n"));
}

// Appends the statement of one tenant. `for_each(types, visit)` calls visit(EntryView) for
// each transaction of the tenant's ledger whose type is one of `types`, in register order; it
// is walked once per section.
template <typename ForEach>
void AppendStatement(TextOut& out, const TenantRecord& tenant, const ForEach& for_each,
                     Date today) {
  // Whose statement it is comes before the two empty lines the statement opens with.
  out.Append(tenant.RenterName);
  if (!TrimBlanks(tenant.UnitId).empty()) {
    out.Append(" - Unit ");
    out.Append(TrimBlanks(tenant.UnitId));
  }
  out.Append(" - as of ");
  out.Append(FormatDate(today, "mm/dd/yyyy"));
  out.Append("\r\n\r\n\r\n");

  EntryHeads heads;
  Line(out, "------------- DEPOSITS ---------------");
  Line(out);
  bool any_deposit = false;
  for_each("D", [&](const EntryView& entry) {
    any_deposit = true;
    PutEntry(out, heads.For(entry), entry);
  });
  if (!any_deposit) {
    Line(out, "No Deposits have been recorded.");
    Line(out);
  }
  out.Append(66, '*');
  out.Append(kLineEnd);

  Line(out, "------------- CREDITS AND FEES ---------------");
  Line(out);
  for_each("CF", [&](const EntryView& entry) { PutEntry(out, heads.For(entry), entry); });
  Line(out);
  Line(out);

  Line(out, "------------- RENTS DUE ---------------");
  Line(out);
  Money due;
  const std::optional<Date> start = ParseDateText(tenant.LeaseStart);
  if (start) {
    const std::string rent_text = RentAmountText(tenant.RentAmount);
    const Money rent = RentAmountValue(tenant.RentAmount);
    bool first = true;
    for (const Date date : RentDueDates(*start, today)) {
      // The first period is the lease start as typed; the others are written out.
      out.Append(first ? tenant.LeaseStart : FormatDate(date, "mmmm d, yyyy"));
      Line(out, " Rent Due : ", rent_text);
      first = false;
      due += rent;
    }
    Line(out);
    out.Append("Total Rent Due to Date : ");
    AppendMoney00(out, due);
    out.Append(kLineEnd);
  } else {
    Line(out, "Start Period = ", tenant.LeaseStart);
    Line(out, "Unable to compute rents due with this start period.");
  }

  Line(out, "------------- RENTS PAID ---------------");
  Line(out);
  Money paid_total;
  for_each("I", [&](const EntryView& entry) {
    PutEntry(out, heads.For(entry), entry);
    paid_total += entry.amount;
  });
  Line(out);
  out.Append("Total Rent Paid to Date : ");
  AppendMoney00(out, paid_total);
  out.Append(kLineEnd);
  Line(out);
  const Money balance = paid_total - due;
  Line(out, balance < Money() ? "Current Balance DUE : " : "Current Balance : ",
       FormatMoney(balance, "$#,##0.00;($#,##0.00)"));
}

void AppendSeparator(TextOut& out) {
  out.Append(66, '=');
  out.Append("\r\n\f");
}

// The stored fields of `Width` bytes (at least eight) are hashed and compared as whole
// eight-byte words, the last one overlapping the one before where the width is not a
// multiple of eight. Only the first 24 bytes are hashed: names, dates and memos nearly always
// differ there, and fields that do not are sent to the same slot and still compared whole.
template <std::size_t FieldWidth>
inline uint64_t FieldHash(const char* bytes) {
  constexpr std::size_t Width = std::min<std::size_t>(FieldWidth, 24);
  static_assert(Width >= 8);
  // Words multiplied independently, so that the products overlap in the processor.
  constexpr uint64_t kOdd[] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                               0xD6E8FEB86659FD93u, 0xFF51AFD7ED558CCDu, 0xC4CEB9FE1A85EC53u,
                               0x94D049BB133111EBu};
  uint64_t hash = 0;
  std::size_t word = 0;
  for (std::size_t at = 0; at + 8 <= Width; at += 8, ++word) {
    hash += (stored::EightBytes(bytes + at) ^ word) * kOdd[word % std::size(kOdd)];
  }
  if (Width % 8 != 0) {
    hash += (stored::EightBytes(bytes + Width - 8) ^ word) * kOdd[word % std::size(kOdd)];
  }
  return hash ^ (hash >> 29) ^ (hash >> 47);
}

template <std::size_t Width>
inline bool SameField(const char* a, const char* b) {
  static_assert(Width >= 8);
  uint64_t differ = 0;
  for (std::size_t at = 0; at + 8 <= Width; at += 8) {
    differ |= stored::EightBytes(a + at) ^ stored::EightBytes(b + at);
  }
  if (Width % 8 != 0)
    differ |= stored::EightBytes(a + Width - 8) ^ stored::EightBytes(b + Width - 8);
  return differ == 0;
}

// What was found for the stored fields of `Width` bytes met lately, one per slot by their
// hash: a register repeats the same dates and memos over and over, and the bytes of a field
// met again are compared whole (padding and all) instead of trimmed and looked up.
template <std::size_t Width, typename Value, std::size_t kSlots = 1024>
class RecentFields {
 public:
  static constexpr std::size_t kWidth = Width;

  RecentFields() : slots_(kSlots) {}

  // The value remembered for `field` (of kWidth bytes), or nullptr; `slot` is where to
  // Remember it.
  const Value* Find(const char* field, std::size_t* slot) {
    // The record before's field comes back most often of all: it is tried before hashing.
    if (last_ < kSlots && SameField<Width>(slots_[last_].bytes, field)) {
      return &slots_[last_].value;
    }
    *slot = FieldHash<Width>(field) & (kSlots - 1);
    const Slot& found = slots_[*slot];
    if (!found.used || !SameField<Width>(found.bytes, field)) return nullptr;
    last_ = *slot;
    return &found.value;
  }
  void Remember(std::size_t slot, const char* field, Value value) {
    Slot& to = slots_[slot];
    std::memcpy(to.bytes, field, Width);
    to.value = value;
    to.used = true;
    last_ = slot;
  }

 private:
  struct Slot {
    char bytes[Width];
    bool used = false;
    Value value{};
  };
  std::vector<Slot> slots_;
  std::size_t last_ = kSlots;  // the slot found or filled last, if any
};

// What was found for every distinct stored field of `Width` bytes met, by its bytes, for
// fields that come back throughout a register (its payees): nothing is forgotten, so two
// names never push each other out, until the table is half full; fields met after that are
// not remembered.
template <std::size_t Width, typename Value>
class SeenFields {
 public:
  explicit SeenFields(std::size_t capacity) {
    std::size_t count = 64;
    while (count < capacity) count *= 2;
    slots_.resize(count);
  }

  const Value* Find(const char* field) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = FieldHash<Width>(field) & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (!slot.used) return nullptr;
      if (SameField<Width>(slot.bytes, field)) return &slot.value;
    }
  }

  // For a field Find did not find.
  void Remember(const char* field, Value value) {
    if (2 * (used_ + 1) > slots_.size()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = FieldHash<Width>(field) & mask;
    while (slots_[at].used) at = (at + 1) & mask;
    Slot& slot = slots_[at];
    std::memcpy(slot.bytes, field, Width);
    slot.value = value;
    slot.used = true;
    ++used_;
  }

 private:
  struct Slot {
    char bytes[Width];
    bool used = false;
    Value value{};
  };
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The dates and memos of the gathered transactions, each text met kept once as it is shown,
// so the texts stay small and the composing reads them from a few cache lines. A text is
// named by where it is: it starts on a multiple of four bytes, with its size in the byte
// before it, so an entry finds it with one read. A text met again long after may be kept
// twice; that costs only its bytes.
class TextPool {
 public:
  struct Kept {
    uint32_t quad = 0;  // the text's place, in fours of bytes
    uint32_t size = 0;  // its bytes
  };
  TextPool() { text_.assign(kCopySlack, ' '); }

  // The stored field (Windows-1252, blank-padded, of its full width) as kept.
  Kept Date(std::string_view field) { return Intern(dates_, field); }
  Kept Memo(std::string_view field) { return Intern(memos_, field); }

  void Prefetch(uint32_t quad) const {
    __builtin_prefetch(text_.data() + std::size_t{quad} * 4 - 1);
  }

  std::string_view Text(uint32_t quad) const {
    const char* const size = text_.data() + std::size_t{quad} * 4 - 1;
    return {size + 1, static_cast<unsigned char>(*size)};
  }

 private:
  // Places the next text after its size byte, on a multiple of four, with kCopySlack bytes after
  // the last; a text's UTF-8 is at most three bytes a character, so its size fits the byte.
  static_assert(3 * std::max(kTransDateWidth, kMemoWidth) <= 255);
  // Places in fours of bytes reach 16 GB in 32 bits and 4 GB in the 30 an entry keeps for a
  // memo: a register would need tens of millions of records, each with a memo of its own.
  static constexpr std::size_t kMostBytes = std::size_t{4} << 30;

  template <typename Recent>
  Kept Intern(Recent& recent, std::string_view field) {
    std::size_t slot = 0;
    const bool full = field.size() == Recent::kWidth;
    if (full) {
      if (const Kept* kept = recent.Find(field.data(), &slot)) return *kept;
    }
    // The slack of the last text is where the next one goes.
    text_.resize(text_.size() - kCopySlack);
    std::size_t at = text_.size() + 1;
    at += (4 - at % 4) % 4;
    text_.resize(at - 1, ' ');
    text_ += ' ';  // for the size
    AppendAsUtf8(text_, stored::Trim(field));
    Kept kept;
    kept.quad = static_cast<uint32_t>(at / 4);
    kept.size = static_cast<uint32_t>(text_.size() - at);
    text_[at - 1] = static_cast<char>(kept.size);
    text_.append(kCopySlack, ' ');
    if (text_.size() > kMostBytes) throw std::length_error("too many texts for a statement");
    if (full) recent.Remember(slot, field.data(), kept);
    return kept;
  }

  RecentFields<kTransDateWidth, Kept> dates_;
  RecentFields<kMemoWidth, Kept> memos_;
  std::string text_;
};

// The types a statement shows, in the order of their kinds.
constexpr std::string_view kKinds = "IDCF";

// The kind of a type letter (its place in kKinds), or -1.
inline int KindOf(char letter) {
  static_assert(kKinds == "IDCF");
  switch (letter) {
    case 'I':
      return 0;
    case 'D':
      return 1;
    case 'C':
      return 2;
    case 'F':
      return 3;
    default:
      return -1;
  }
}

// The kind of a stored type field, or -1: the field must trim to one of the letters alone.
// Nearly every field is the letter and four spaces, told by its bytes.
inline int StoredKind(std::string_view field) {
  if (field.size() == kTypeCodeWidth) {
    uint32_t padding = 0;
    std::memcpy(&padding, field.data() + 1, sizeof padding);
    if (padding == 0x20202020u) {
      const int kind = KindOf(field[0]);
      if (kind >= 0) return kind;
    }
  }
  const std::string_view type = stored::Trim(field);
  return type.size() == 1 ? KindOf(type[0]) : -1;
}

// The ledgers of many tenants gathered in one pass, kept compactly: an entry is its type,
// amount and the places of its date and memo in a TextPool, so a register of a million
// matching transactions costs 16 bytes each and no string apiece. A ledger is a list of
// blocks of entries cut from a few large chunks shared by all ledgers: nothing is copied as
// the ledgers grow, and each ledger is read back in long runs. Tenants of the same name and
// unit share one ledger. A long register is gathered in a few stretches side by side, one a
// thread, each into entries and texts of its own; a ledger is then its entries of each
// stretch in turn, which is register order.
class Ledgers {
 public:
  explicit Ledgers(const std::vector<TenantRecord>& tenants) {
    // The payee is compared in its stored bytes: most transactions fail there.
    names_.reserve(tenants.size());
    for (const TenantRecord& tenant : tenants) {
      std::string name = Utf8ToCp1252(tenant.RenterName);
      std::size_t found = groups_.size();
      for (std::size_t g = 0; g < groups_.size(); ++g) {
        if (groups_[g].name == name && groups_[g].unit == tenant.UnitId) found = g;
      }
      if (found == groups_.size()) {
        Group group;
        group.name = name;
        group.payee = Cp1252ToUtf8(name);
        group.unit = tenant.UnitId;
        // A link reads as the id only when the id survives the code page unchanged.
        group.stored_unit = Utf8ToCp1252(tenant.UnitId);
        group.matchable = Cp1252ToUtf8(group.stored_unit) == tenant.UnitId;
        // A link holding the id padded with spaces is known by its bytes, when trimming it
        // could give the id: it does not start or end with a blank.
        const std::string_view id = group.stored_unit;
        group.padded_link =
            id.size() <= kUnitLinkRecordSize &&
            (id.empty() || (!stored::IsBlankByte(id.front()) && !stored::IsBlankByte(id.back())));
        if (group.padded_link) {
          std::memset(group.link, ' ', sizeof group.link);
          std::memcpy(group.link, id.data(), id.size());
        }
        groups_.push_back(std::move(group));
      }
      tenant_group_.push_back(found);
    }
    for (const Group& group : groups_) names_.push_back(group.name);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].matchable) by_name_[names_[g]].push_back(g);
    }
  }

  // One pass over the register; false when it could not be read.
  bool Gather(const DataDir& dir) {
    if (by_name_.empty()) return ScanRegister(dir, [](const ScannedTransaction&) {}).readable;
    // Past what an entry can place (TextPool's kMostBytes) the statements cannot be made: the
    // window says so as for an unreadable register, and the program goes on.
    try {
      return GatherStretches(dir);
    } catch (const std::length_error&) {
      return false;
    }
  }

  // Calls visit(EntryView) for each transaction of the tenant's ledger whose type is one of
  // `types`, in register order.
  template <typename Visit>
  void ForEach(std::size_t tenant, std::string_view types, const Visit& visit) const {
    const std::size_t g = tenant_group_[tenant];
    const Group& group = groups_[g];
    unsigned wanted = 0;
    for (const char type : types) {
      const std::size_t kind = kKinds.find(type);
      if (kind != std::string_view::npos) wanted |= 1u << kind;
    }
    EntryView view;
    view.padded = true;
    view.unit = group.unit;
    view.payee = group.payee;
    for (const std::unique_ptr<Stretch>& stretch : stretches_) {
      stretch->ForEach(g, wanted, view, visit);
    }
  }
  template <typename Visit>
  void ForEach(std::size_t tenant, const Visit& visit) const {
    ForEach(tenant, kKinds, visit);
  }

  std::size_t Size(std::size_t tenant) const {
    std::size_t size = 0;
    for (const std::unique_ptr<Stretch>& stretch : stretches_) {
      size += stretch->Ledger(tenant_group_[tenant]).size;
    }
    return size;
  }

  // At least the bytes of the tenant's statement, less its rents due.
  std::size_t StatementBytes(std::size_t tenant) const {
    const Group& group = groups_[tenant_group_[tenant]];
    const std::size_t per_entry = 100 + group.unit.size() + group.payee.size();
    std::size_t bytes = 1024 + 2 * group.unit.size() + group.payee.size();
    for (const std::unique_ptr<Stretch>& stretch : stretches_) {
      const LedgerPart& part = stretch->Ledger(tenant_group_[tenant]);
      bytes += per_entry * part.size + part.text_bytes;
    }
    return bytes;
  }

 private:
  // Left uninitialised, so that a chunk costs memory only as its entries are filled; Money
  // is kept as its count so that the entry stays trivial.
  struct Entry {
    int64_t ten_thousandths;
    uint32_t date;       // in the stretch's pool
    uint32_t memo : 30;  // in the stretch's pool
    uint32_t kind : 2;   // in kKinds
  };
  static_assert(sizeof(Entry) == 16);
  static_assert(std::is_trivially_default_constructible_v<Entry>);
  static constexpr std::size_t kBlockEntries = 128;

  struct Group {
    std::string name;         // the payee as stored (Windows-1252)
    std::string payee;        // and as shown
    std::string unit;         // the tenants' UnitId
    std::string stored_unit;  // as a link stores it
    bool matchable = false;
    bool padded_link = false;  // `link` holds stored_unit padded with spaces
    char link[kUnitLinkRecordSize] = {};

    // Whether the stored link names this unit: it trims to the stored id.
    bool Links(std::string_view stored_link) const {
      if (padded_link && stored_link.size() == kUnitLinkRecordSize &&
          SameField<kUnitLinkRecordSize>(stored_link.data(), link)) {
        return true;
      }
      return stored::Trim(stored_link) == stored_unit;
    }
  };

  // The entries of one ledger that one stretch gathered.
  struct LedgerPart {
    std::vector<Entry*> blocks;  // of kBlockEntries entries, the last filled up to `size`
    std::size_t size = 0;
    std::size_t text_bytes = 0;  // of the dates and memos of the entries
  };

  // One stretch of the register gathered on its own, with its own entries, texts and payees
  // met, so that stretches can be gathered side by side; the groups are only read. Each has
  // cache lines of its own.
  class alignas(64) Stretch {
   public:
    explicit Stretch(const Ledgers& ledgers)
        : ledgers_(ledgers),
          parts_(ledgers.groups_.size()),
          payees_(4 * (ledgers.groups_.size() + 512)) {}

    // Gathers records first … last of a register of `count`; `error` is set when they could
    // not all be read.
    void Gather(const DataDir& dir, int32_t first, int32_t last, int32_t count,
                std::string* error) {
      ScanRegisterStretch(
          dir, first, last, count,
          [this](const ScannedTransaction& t) {
            // The type first: a few bytes, and it passes over expenses without a lookup.
            const int kind = StoredKind(t.record.type_code);
            if (kind < 0) return;
            const std::vector<std::size_t>* named = Named(t.record.payee);
            if (!named) return;
            const std::string_view link = t.piece->UnitLinkBytes(t.index);
            for (const std::size_t g : *named) {
              if (!ledgers_.groups_[g].Links(link)) continue;
              const TextPool::Kept date = pool_.Date(t.record.trans_date);
              const TextPool::Kept memo = pool_.Memo(t.record.memo);
              Entry entry;
              entry.ten_thousandths = t.record.amount.TenThousandths();
              entry.date = date.quad;
              entry.memo = memo.quad;
              entry.kind = static_cast<uint32_t>(kind);
              LedgerPart& part = parts_[g];
              // Stored whole: the new entry's memory is not read first.
              std::memcpy(NewEntry(part), &entry, sizeof entry);
              part.text_bytes += date.size + memo.size;
              return;
            }
          },
          error);
    }

    const LedgerPart& Ledger(std::size_t group) const { return parts_[group]; }

    // Visits the entries of the group's ledger part whose kind is in the bits of `wanted`.
    template <typename Visit>
    void ForEach(std::size_t group, unsigned wanted, EntryView& view, const Visit& visit) const {
      const LedgerPart& part = parts_[group];
      std::size_t left = part.size;
      for (std::size_t b = 0; b < part.blocks.size(); ++b) {
        const Entry* const block = part.blocks[b];
        const std::size_t n = std::min(left, kBlockEntries);
        left -= n;
        // The blocks of a ledger lie apart: the next one is asked for while this one is read.
        if (b + 1 < part.blocks.size()) __builtin_prefetch(part.blocks[b + 1]);
        for (const Entry* entry = block; entry < block + n; ++entry) {
          // The texts lie all over the pool: those of an entry a few on are asked for early.
          constexpr std::size_t kAhead = 8;
          if (entry + kAhead < block + n && (wanted >> entry[kAhead].kind & 1u) != 0) {
            pool_.Prefetch(entry[kAhead].date);
            pool_.Prefetch(entry[kAhead].memo);
          }
          if ((wanted >> entry->kind & 1u) == 0) continue;
          view.type = kKinds[entry->kind];
          view.amount = Money::FromTenThousandths(entry->ten_thousandths);
          view.date = pool_.Text(entry->date);
          view.memo = pool_.Text(entry->memo);
          visit(static_cast<const EntryView&>(view));
        }
      }
    }

   private:
    // The ledgers whose tenants are named `payee` (the stored field), or nullptr.
    const std::vector<std::size_t>* Named(std::string_view payee) {
      const bool full = payee.size() == kPayeeWidth;
      if (full) {
        if (const auto* found = payees_.Find(payee.data())) return *found;
      }
      const auto named = ledgers_.by_name_.find(stored::Trim(payee));
      const std::vector<std::size_t>* groups =
          named == ledgers_.by_name_.end() ? nullptr : &named->second;
      if (full) payees_.Remember(payee.data(), groups);
      return groups;
    }

    Entry* NewEntry(LedgerPart& part) {
      if (part.size % kBlockEntries == 0) part.blocks.push_back(NewBlock());
      return part.blocks.back() + part.size++ % kBlockEntries;
    }

    // Chunks grow from 64 KB to 8 MB, so a short register takes little and a long one few;
    // the large ones are placed on large-page boundaries, where the kernel can back them so.
    struct ChunkDelete {
      std::align_val_t align;
      void operator()(Entry* entries) const { ::operator delete[](entries, align); }
    };
    using Chunk = std::unique_ptr<Entry[], ChunkDelete>;

    Entry* NewBlock() {
      if (chunk_left_ == 0) {
        const std::size_t bytes =
            std::min<std::size_t>(std::size_t{64} << chunks_.size(), 8192) * 1024;
        const std::align_val_t align{bytes >= 2 * kLargePage ? kLargePage : alignof(Entry)};
        // Entries are trivial: the storage is theirs as it stands, untouched until filled.
        chunks_.emplace_back(static_cast<Entry*>(::operator new[](bytes, align)),
                             ChunkDelete{align});
        AdviseLargePages(chunks_.back().get(), bytes);
        chunk_next_ = chunks_.back().get();
        chunk_left_ = bytes / (kBlockEntries * sizeof(Entry));
      }
      Entry* const block = chunk_next_;
      chunk_next_ += kBlockEntries;
      --chunk_left_;
      return block;
    }

    const Ledgers& ledgers_;
    std::vector<LedgerPart> parts_;  // by group
    // Every tenant's name and the other payees besides, as stored.
    SeenFields<kPayeeWidth, const std::vector<std::size_t>*> payees_;
    TextPool pool_;
    std::vector<Chunk> chunks_;
    Entry* chunk_next_ = nullptr;
    std::size_t chunk_left_ = 0;
  };

  // A register is cut into a stretch for each of SideBySideThreads(), each of at least this
  // many records and starting on a piece of the walk.
  static constexpr int32_t kStretchRecords = 4 * kRegisterPieceRecords;

  static int32_t StretchesFor(int32_t count) {
    return std::clamp<int32_t>(count / kStretchRecords, 1,
                               static_cast<int32_t>(SideBySideThreads()));
  }

  // The first record of stretch `s` of `stretches`; stretch `stretches` is one past the end.
  static int32_t StretchStart(int32_t count, int32_t s, int32_t stretches) {
    if (s == stretches) return count + 1;
    const int64_t records = int64_t{count} * s / stretches;
    return static_cast<int32_t>(records - records % kRegisterPieceRecords) + 1;
  }

  bool GatherStretches(const DataDir& dir) {
    // The count is read once, as a single walk reads it, and every stretch walks to it.
    const TransactionCountState state = ReadTransactionCountState(dir);
    if (!state.readable) return false;
    const int32_t count = state.count;
    const int32_t stretches = StretchesFor(count);
    stretches_.clear();
    for (int32_t s = 0; s < stretches; ++s) stretches_.push_back(std::make_unique<Stretch>(*this));
    std::vector<std::string> errors(static_cast<std::size_t>(stretches));
    RunSideBySide(stretches_.size(), [&](std::size_t at) {
      const auto s = static_cast<int32_t>(at);
      stretches_[at]->Gather(dir, StretchStart(count, s, stretches),
                             StretchStart(count, s + 1, stretches) - 1, count, &errors[at]);
    });
    for (const std::string& error : errors) {
      if (!error.empty()) return false;
    }
    return RegisterReadable(dir, count);
  }

  std::vector<Group> groups_;
  std::vector<std::size_t> tenant_group_;
  std::vector<std::string> names_;  // the keys of by_name_ point into these
  std::unordered_map<std::string_view, std::vector<std::size_t>> by_name_;
  std::vector<std::unique_ptr<Stretch>> stretches_;
};

}  // namespace

std::vector<std::vector<LedgerEntry>> GatherLedgers(const DataDir& dir,
                                                    const std::vector<TenantRecord>& tenants,
                                                    bool* readable) {
  Ledgers gathered(tenants);
  const bool ok = gathered.Gather(dir);
  if (readable) *readable = ok;
  std::vector<std::vector<LedgerEntry>> ledgers(tenants.size());
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    ledgers[i].reserve(gathered.Size(i));
    gathered.ForEach(i, [&](const EntryView& e) {
      ledgers[i].push_back({e.type, std::string(e.unit), std::string(e.payee), std::string(e.date),
                            e.amount, std::string(e.memo)});
    });
  }
  return ledgers;
}

std::vector<Date> RentDueDates(Date lease_start, Date today) {
  std::vector<Date> dates;
  for (int k = 0;; ++k) {
    const Date due = AddMonths(lease_start, k);
    if (due > today || !IsValidDate(due)) break;
    dates.push_back(due);
  }
  return dates;
}

std::string RentAmountText(std::string_view rent_amount) {
  if (!rent_amount.empty() && rent_amount.front() == '$') rent_amount.remove_prefix(1);
  return std::string(rent_amount);
}

Money RentAmountValue(std::string_view rent_amount) {
  std::string digits;
  for (const char c : RentAmountText(rent_amount)) {
    if (c != ',') digits += c;
  }
  return LeadingMoney(digits);
}

std::string BalanceStatement(const TenantRecord& tenant, const std::vector<LedgerEntry>& ledger,
                             Date today) {
  std::string text;
  TextOut out(text);
  AppendStatement(
      out, tenant,
      [&ledger](std::string_view types, const auto& visit) {
        for (const LedgerEntry& entry : ledger) {
          if (types.find(entry.type) == std::string_view::npos) continue;
          visit(
              EntryView{entry.type, entry.unit, entry.payee, entry.date, entry.memo, entry.amount});
        }
      },
      today);
  out.Flush();
  return text;
}

std::string JoinStatements(const std::vector<std::string>& statements) {
  std::string text;
  TextOut out(text);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (i > 0) AppendSeparator(out);
    out.Append(statements[i]);
  }
  out.Flush();
  return text;
}

std::string BalanceReportText(const DataDir& dir, const std::vector<TenantRecord>& tenants,
                              Date today, bool* readable, std::size_t side_by_side_from) {
  Ledgers ledgers(tenants);
  const bool ok = ledgers.Gather(dir);
  if (readable) *readable = ok;
  // Room for the whole text at once, so that it is never copied while it grows.
  std::vector<std::size_t> bytes(tenants.size());
  std::size_t total = 0;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    bytes[i] = ledgers.StatementBytes(i) + 2 * tenants[i].RenterName.size() +
               tenants[i].LeaseStart.size() + tenants[i].RentAmount.size();
    if (const std::optional<Date> start = ParseDateText(tenants[i].LeaseStart)) {
      bytes[i] += RentDueDates(*start, today).size() *
                  (40 + tenants[i].LeaseStart.size() + tenants[i].RentAmount.size());
    }
    total += bytes[i];
  }
  const auto compose = [&](TextOut& out, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (i > 0) AppendSeparator(out);
      AppendStatement(
          out, tenants[i],
          [&](std::string_view types, const auto& visit) { ledgers.ForEach(i, types, visit); },
          today);
    }
  };
  // Many long statements are composed in two runs side by side: the first onto the text, the
  // rest into blocks of their own, copied after it once both are done. The first run takes
  // a third, for the copying after it.
  std::size_t split = tenants.size();
  if (total >= side_by_side_from && tenants.size() >= 2) {
    std::size_t first_bytes = 0;
    split = 0;
    while (split + 1 < tenants.size() && first_bytes < total / 3) first_bytes += bytes[split++];
    split = std::max<std::size_t>(split, 1);
  }
  std::string text;
  text.reserve(total);
  AdviseLargePages(text.data(), text.capacity());
  TextOut rest;
  RunSideBySide(split < tenants.size() ? 2 : 1, [&](std::size_t run) {
    if (run == 1) {
      compose(rest, split, tenants.size());
      return;
    }
    TextOut out(text);
    compose(out, 0, split);
    out.Flush();
  });
  rest.AppendTo(text);
  return text;
}

std::string StatementTitle(const TenantRecord& tenant) {
  return JoinTitle({"Statement", tenant.RenterName, tenant.UnitId});
}

Balance::Balance(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), context_(context) {
  setObjectName(QStringLiteral("Balance"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Balance Report"));

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("tenantList"));
  list_->addItem(QString::fromUtf8(kAllTenants));
  tenants_ = ReadTenants(context.Data());
  for (std::size_t i = 0; i < tenants_.size(); ++i) {
    if (tenants_[i].StreetAddress.empty()) continue;
    list_->addItem(Q(tenants_[i].RenterName));
    row_tenant_.push_back(i);
  }
  auto* frame = new QGroupBox(QStringLiteral("Select a Tenant"), this);
  frame->setObjectName(QStringLiteral("tenantFrame"));
  auto* frame_layout = new QVBoxLayout(frame);
  frame_layout->addWidget(list_);

  auto* print = NewButton(this, "&Print", "printButton");
  auto* cancel = NewButton(this, "&Cancel", "cancelButton");
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  auto* commands = new QVBoxLayout;
  commands->addWidget(print);
  commands->addWidget(cancel);
  commands->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(commands);
  setFixedSize(TwipsToPixels(5400), TwipsToPixels(3600));
}

bool Balance::Print() {
  const int row = list_->currentRow();
  if (row < 0 || !list_->currentItem()->isSelected()) {
    context_.dialogs().Message(this, QString::fromUtf8(kNoTenantSelectedMessage));
    return false;
  }
  std::vector<TenantRecord> chosen;
  if (row == 0) {
    for (const std::size_t i : row_tenant_) chosen.push_back(tenants_[i]);
  } else {
    chosen.push_back(tenants_[row_tenant_[static_cast<std::size_t>(row - 1)]]);
  }
  std::string text;
  bool readable = true;
  {
    Hourglass busy;
    text = BalanceReportText(context_.Data(), chosen, ToDate(context_.clock().Today()), &readable);
  }
  if (!readable) {
    context_.dialogs().Message(this, QString::fromUtf8(kRegisterUnreadableMessage));
    return false;
  }
  ShowInFinalEdit(context_, text, row == 0 ? kAllStatementsTitle : StatementTitle(chosen[0]));
  close();
  return true;
}

Balance* OpenBalance(AppContext& context) {
  auto* window = new Balance(context, context.MainWindow());
  CentreOnScreen(window);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace tenvora
