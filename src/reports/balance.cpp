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
#include <memory>
#include <new>
#include <optional>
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

// FormatMoney(value, "$0.00") written straight into `out`: it runs once per statement line
// of an amount, where parsing the pattern again each time would cost more than the rest.
void AppendMoney00(std::string& out, Money value) {
  const bool negative = value < Money();
  const int64_t ten_thousandths = value.TenThousandths();
  // The magnitude fits 64 unsigned bits even for the most negative amount; 64-bit division is
  // several times quicker than 128-bit.
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(ten_thousandths)
                                      : static_cast<uint64_t>(ten_thousandths);
  // Half a cent and more rounds away from zero; a negative amount that rounds to nothing is
  // shown without its sign.
  const uint64_t cents = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
  if (negative && cents != 0) out += '-';
  out += '$';
  char digits[24];
  char* at = digits + sizeof digits;
  uint64_t whole = cents / 100;
  do {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  out.append(at, static_cast<std::size_t>(digits + sizeof digits - at));
  const auto fraction = static_cast<int>(cents % 100);
  out += '.';
  out += static_cast<char>('0' + fraction / 10);
  out += static_cast<char>('0' + fraction % 10);
}

void Line(std::string& out, std::string_view text = {}) {
  out.append(text);
  out.append(kLineEnd);
}

void Line(std::string& out, std::string_view label, std::string_view value) {
  out.append(label);
  out.append(value);
  out.append(kLineEnd);
}

void AmountLine(std::string& out, Money amount) {
  out.append("Amount : ");
  AppendMoney00(out, amount);
  out.append(kLineEnd);
}

// One transaction of a ledger as the statement prints it; the views live for the visit.
struct EntryView {
  char type = ' ';
  std::string_view unit;
  std::string_view payee;
  std::string_view date;
  std::string_view memo;
  Money amount;
};

void MemoLine(std::string& out, const EntryView& entry) {
  if (entry.memo.size() >= 2) Line(out, "Memo : ", entry.memo);
}

// Appends the statement of one tenant. `for_each(visit)` calls visit(EntryView) for each
// transaction of the tenant's ledger in register order; it is walked once per section.
template <typename ForEach>
void AppendStatement(std::string& out, const TenantRecord& tenant, const ForEach& for_each,
                     Date today) {
  // Whose statement it is comes before the two empty lines the statement opens with.
  out.append(tenant.RenterName);
  if (!TrimBlanks(tenant.UnitId).empty()) {
    out.append(" - Unit ");
    out.append(TrimBlanks(tenant.UnitId));
  }
  out.append(" - as of ");
  out.append(FormatDate(today, "mm/dd/yyyy"));
  out.append(kLineEnd);
  out.append(kLineEnd);
  out.append(kLineEnd);

  Line(out, "------------- DEPOSITS ---------------");
  Line(out);
  bool any_deposit = false;
  for_each([&](const EntryView& entry) {
    if (entry.type != 'D') return;
    any_deposit = true;
    Line(out, "----- DEPOSIT -----");
    Line(out, "UNIT : ", entry.unit);
    Line(out, "Paid By : ", entry.payee);
    Line(out, "Date : ", entry.date);
    AmountLine(out, entry.amount);
    MemoLine(out, entry);
    Line(out);
  });
  if (!any_deposit) {
    Line(out, "No Deposits have been recorded.");
    Line(out);
  }
  out.append(66, '*');
  out.append(kLineEnd);

  Line(out, "------------- CREDITS AND FEES ---------------");
  Line(out);
  for_each([&](const EntryView& entry) {
    if (entry.type != 'C' && entry.type != 'F') return;
    Line(out, entry.type == 'C' ? "----- CREDIT -----" : "----- FEE -----");
    Line(out, "UNIT : ", entry.unit);
    Line(out, "Given to : ", entry.payee);
    Line(out, "Date : ", entry.date);
    AmountLine(out, entry.amount);
    MemoLine(out, entry);
    Line(out);
  });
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
      out.append(first ? tenant.LeaseStart : FormatDate(date, "mmmm d, yyyy"));
      Line(out, " Rent Due : ", rent_text);
      first = false;
      due += rent;
    }
    Line(out);
    out.append("Total Rent Due to Date : ");
    AppendMoney00(out, due);
    out.append(kLineEnd);
  } else {
    Line(out, "Start Period = ", tenant.LeaseStart);
    Line(out, "Unable to compute rents due with this start period.");
  }

  Line(out, "------------- RENTS PAID ---------------");
  Line(out);
  Money paid_total;
  for_each([&](const EntryView& entry) {
    if (entry.type != 'I') return;
    Line(out, "Paid By : ", entry.payee);
    Line(out, "Date : ", entry.date);
    AmountLine(out, entry.amount);
    MemoLine(out, entry);
    Line(out);
    paid_total += entry.amount;
  });
  Line(out);
  out.append("Total Rent Paid to Date : ");
  AppendMoney00(out, paid_total);
  out.append(kLineEnd);
  Line(out);
  const Money balance = paid_total - due;
  Line(out, balance < Money() ? "Current Balance DUE : " : "Current Balance : ",
       FormatMoney(balance, "$#,##0.00;($#,##0.00)"));
}

void AppendSeparator(std::string& out) {
  out.append(66, '=');
  out.append(kLineEnd);
  out += '\f';
}

// Asks the kernel to back a large block with large pages where it can. A block over a few
// megabytes is mapped fresh for each report and would otherwise be faulted in 4 KB at a time,
// which costs more than filling it. Advice only: nothing changes when it is not taken.
void AdviseLargePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kWorthIt = 4 * 1024 * 1024;
  if (bytes < kWorthIt) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// A hash of a stored field of `width` bytes, read eight bytes at a time.
inline uint64_t FieldHash(const char* bytes, std::size_t width) {
  uint64_t hash = width;
  std::size_t at = 0;
  for (; at + 8 <= width; at += 8) {
    hash = (hash ^ stored::EightBytes(bytes + at)) * 0x9E3779B97F4A7C15u;
  }
  if (at < width) {
    uint64_t last = 0;
    std::memcpy(&last, bytes + at, width - at);
    hash = (hash ^ last) * 0x9E3779B97F4A7C15u;
  }
  return hash ^ (hash >> 29);
}

// What was found for the stored fields of `Width` bytes met lately, one per slot by their
// hash: a register repeats the same payees, dates and memos over and over, and the bytes of a
// field met again are compared whole (padding and all) instead of trimmed and looked up.
template <std::size_t Width, typename Value, std::size_t kSlots = 1024>
class RecentFields {
 public:
  static constexpr std::size_t kWidth = Width;

  RecentFields() : slots_(kSlots) {}

  // The value remembered for `field`, or nullptr; `slot` is where to Remember it.
  const Value* Find(std::string_view field, std::size_t* slot) const {
    *slot = FieldHash(field.data(), Width) & (kSlots - 1);
    const Slot& found = slots_[*slot];
    if (!found.used || std::memcmp(found.bytes, field.data(), Width) != 0) return nullptr;
    return &found.value;
  }
  void Remember(std::size_t slot, std::string_view field, Value value) {
    Slot& to = slots_[slot];
    std::memcpy(to.bytes, field.data(), Width);
    to.value = value;
    to.used = true;
  }

 private:
  struct Slot {
    char bytes[Width];
    bool used = false;
    Value value{};
  };
  std::vector<Slot> slots_;
};

// The dates and memos of the gathered transactions, each text met kept once as it is shown
// and named by a number, so the texts stay small and the composing reads them from a few cache
// lines. A text met again long after may be kept twice; that costs only its bytes.
class TextPool {
 public:
  // The number of the stored field (Windows-1252, blank-padded, of its full width).
  uint32_t Date(std::string_view field) { return Intern(dates_, field); }
  uint32_t Memo(std::string_view field) { return Intern(memos_, field); }

  std::string_view Text(uint32_t id) const {
    const Span& span = spans_[id];
    return std::string_view(text_).substr(span.at, span.size);
  }

 private:
  struct Span {
    uint32_t at = 0;
    uint32_t size = 0;
  };

  template <typename Recent>
  uint32_t Intern(Recent& recent, std::string_view field) {
    std::size_t slot = 0;
    const bool full = field.size() == Recent::kWidth;
    if (full) {
      if (const uint32_t* id = recent.Find(field, &slot)) return *id;
    }
    const auto id = static_cast<uint32_t>(spans_.size());
    Span span;
    span.at = static_cast<uint32_t>(text_.size());
    AppendAsUtf8(text_, stored::Trim(field));
    span.size = static_cast<uint32_t>(text_.size() - span.at);
    spans_.push_back(span);
    if (full) recent.Remember(slot, field, id);
    return id;
  }

  RecentFields<kTransDateWidth, uint32_t> dates_;
  RecentFields<kMemoWidth, uint32_t> memos_;
  std::vector<Span> spans_;
  std::string text_;
};

// The ledgers of many tenants gathered in one pass, kept compactly: an entry is its type,
// amount and the numbers of its date and memo in a TextPool, so a register of a million
// matching transactions costs 16 bytes each and no string apiece. A ledger is a list of
// blocks of entries cut from a few large chunks shared by all ledgers: nothing is copied as
// the ledgers grow, and each ledger is read back in long runs. Tenants of the same name and
// unit share one ledger.
class Ledgers {
 public:
  explicit Ledgers(const std::vector<TenantRecord>& tenants) {
    // The payee is compared first, in its stored bytes: most transactions fail there.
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
    const ScanStatus status = ScanRegister(dir, [this](const ScannedTransaction& t) {
      const std::vector<std::size_t>* named = Named(t.record.payee);
      if (!named) return;
      const std::string_view type = stored::Trim(t.record.type_code);
      if (type.size() != 1 || kKinds.find(type[0]) == std::string_view::npos) {
        return;
      }
      const std::string_view unit = stored::Trim(t.piece->UnitLinkBytes(t.index));
      for (const std::size_t g : *named) {
        if (groups_[g].stored_unit != unit) continue;
        Entry& entry = NewEntry(groups_[g]);
        entry.ten_thousandths = t.record.amount.TenThousandths();
        entry.date = pool_.Date(t.record.trans_date);
        entry.memo = pool_.Memo(t.record.memo) & ((1u << 30) - 1);
        entry.kind = static_cast<uint32_t>(kKinds.find(type[0]));
        return;
      }
    });
    return status.readable;
  }

  // Calls visit(EntryView) for each transaction of the tenant's ledger, in register order.
  template <typename Visit>
  void ForEach(std::size_t tenant, const Visit& visit) const {
    const Group& group = groups_[tenant_group_[tenant]];
    EntryView view;
    view.unit = group.unit;
    view.payee = group.payee;
    std::size_t left = group.size;
    for (const Entry* block : group.blocks) {
      const std::size_t n = std::min(left, kBlockEntries);
      left -= n;
      for (const Entry* entry = block; entry < block + n; ++entry) {
        view.type = kKinds[entry->kind];
        view.amount = Money::FromTenThousandths(entry->ten_thousandths);
        view.date = pool_.Text(entry->date);
        view.memo = pool_.Text(entry->memo);
        visit(view);
      }
    }
  }

  std::size_t Size(std::size_t tenant) const { return groups_[tenant_group_[tenant]].size; }

  // At least the bytes of the tenant's statement, less its rents due.
  std::size_t StatementBytes(std::size_t tenant) const {
    const Group& group = groups_[tenant_group_[tenant]];
    std::size_t bytes = 1024 + 2 * group.unit.size() + group.payee.size();
    const std::size_t per_entry = 100 + group.unit.size() + group.payee.size();
    bytes += per_entry * group.size;
    ForEach(tenant,
            [&](const EntryView& entry) { bytes += entry.date.size() + entry.memo.size(); });
    return bytes;
  }

 private:
  // Left uninitialised, so that a chunk costs memory only as its entries are filled; Money
  // is kept as its count so that the entry stays trivial.
  struct Entry {
    int64_t ten_thousandths;
    uint32_t date;  // in pool_
    // In pool_, which holds at most two texts per record: 30 bits last past five hundred
    // million transactions, a Rent.Dat of some 80 GB.
    uint32_t memo : 30;
    uint32_t kind : 2;  // in kKinds
  };
  static_assert(sizeof(Entry) == 16);
  static_assert(std::is_trivially_default_constructible_v<Entry>);
  static constexpr std::string_view kKinds = "IDCF";
  static constexpr std::size_t kBlockEntries = 128;
  struct Group {
    std::string name;         // the payee as stored (Windows-1252)
    std::string payee;        // and as shown
    std::string unit;         // the tenants' UnitId
    std::string stored_unit;  // as a link stores it
    bool matchable = false;
    std::vector<Entry*> blocks;  // of kBlockEntries entries, the last filled up to `size`
    std::size_t size = 0;
  };

  // The ledgers whose tenants are named `payee` (the stored field), or nullptr.
  const std::vector<std::size_t>* Named(std::string_view payee) {
    if (payee.size() != kPayeeWidth) {
      const auto named = by_name_.find(stored::Trim(payee));
      return named == by_name_.end() ? nullptr : &named->second;
    }
    std::size_t slot = 0;
    if (const auto* found = recent_payees_.Find(payee, &slot)) return *found;
    const auto named = by_name_.find(stored::Trim(payee));
    const std::vector<std::size_t>* groups = named == by_name_.end() ? nullptr : &named->second;
    recent_payees_.Remember(slot, payee, groups);
    return groups;
  }

  Entry& NewEntry(Group& group) {
    if (group.size % kBlockEntries == 0) group.blocks.push_back(NewBlock());
    return group.blocks.back()[group.size++ % kBlockEntries];
  }

  // Chunks grow from 64 KB to 8 MB, so a short register takes little and a long one few;
  // the large ones are placed on large-page boundaries, where the kernel can back them so.
  static constexpr std::size_t kLargePage = 2 * 1024 * 1024;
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
      chunks_.emplace_back(static_cast<Entry*>(::operator new[](bytes, align)), ChunkDelete{align});
      AdviseLargePages(chunks_.back().get(), bytes);
      chunk_next_ = chunks_.back().get();
      chunk_left_ = bytes / (kBlockEntries * sizeof(Entry));
    }
    Entry* const block = chunk_next_;
    chunk_next_ += kBlockEntries;
    --chunk_left_;
    return block;
  }

  std::vector<Group> groups_;
  std::vector<std::size_t> tenant_group_;
  std::vector<std::string> names_;  // the keys of by_name_ point into these
  std::unordered_map<std::string_view, std::vector<std::size_t>> by_name_;
  // Room for every tenant's name and the other payees besides, so that names seldom share.
  RecentFields<kPayeeWidth, const std::vector<std::size_t>*, 4096> recent_payees_;
  TextPool pool_;
  std::vector<Chunk> chunks_;
  Entry* chunk_next_ = nullptr;
  std::size_t chunk_left_ = 0;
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
  AppendStatement(
      text, tenant,
      [&ledger](const auto& visit) {
        for (const LedgerEntry& entry : ledger) {
          visit(
              EntryView{entry.type, entry.unit, entry.payee, entry.date, entry.memo, entry.amount});
        }
      },
      today);
  return text;
}

std::string JoinStatements(const std::vector<std::string>& statements) {
  std::string text;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (i > 0) AppendSeparator(text);
    text += statements[i];
  }
  return text;
}

std::string BalanceReportText(const DataDir& dir, const std::vector<TenantRecord>& tenants,
                              Date today, bool* readable) {
  Ledgers ledgers(tenants);
  const bool ok = ledgers.Gather(dir);
  if (readable) *readable = ok;
  // Room for the whole text at once, so that it is never copied while it grows.
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    bytes += ledgers.StatementBytes(i) + 2 * tenants[i].RenterName.size() +
             tenants[i].LeaseStart.size() + tenants[i].RentAmount.size();
    if (const std::optional<Date> start = ParseDateText(tenants[i].LeaseStart)) {
      bytes += RentDueDates(*start, today).size() *
               (40 + tenants[i].LeaseStart.size() + tenants[i].RentAmount.size());
    }
  }
  std::string text;
  text.reserve(bytes);
  AdviseLargePages(text.data(), text.capacity());
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    if (i > 0) AppendSeparator(text);
    AppendStatement(
        text, tenants[i], [&](const auto& visit) { ledgers.ForEach(i, visit); }, today);
  }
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
