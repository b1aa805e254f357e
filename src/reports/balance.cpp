#include "reports/balance.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <map>
#include <utility>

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

constexpr const char* kLineEnd = "\r\n";

std::string TextOf(std::string_view stored) { return Cp1252ToUtf8(TrimBlanks(stored)); }

class Lines {
 public:
  void Add(std::string_view line = {}) {
    text_ += line;
    text_ += kLineEnd;
  }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

std::string Money00(Money value) { return FormatMoney(value, "$0.00"); }

void MemoLine(Lines& out, const LedgerEntry& entry) {
  if (entry.memo.size() >= 2) out.Add("Memo : " + entry.memo);
}

}  // namespace

std::vector<std::vector<LedgerEntry>> GatherLedgers(const DataDir& dir,
                                                    const std::vector<TenantRecord>& tenants,
                                                    bool* readable) {
  std::vector<std::vector<LedgerEntry>> ledgers(tenants.size());
  // (payee in the register's code page, unit) -> the tenants of that name and unit.
  std::map<std::pair<std::string, std::string>, std::vector<std::size_t>, std::less<>> owners;
  // The payee is compared first, in its stored bytes: most transactions fail there.
  std::map<std::string, int, std::less<>> names;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    const std::string name = Utf8ToCp1252(tenants[i].RenterName);
    owners[{name, tenants[i].UnitId}].push_back(i);
    names.emplace(name, 0);
  }
  const ScanStatus status = ScanRegister(dir, [&](const ScannedTransaction& t) {
    const std::string_view payee = stored::Trim(t.record.payee);
    if (names.find(payee) == names.end()) return;
    const std::string_view type = stored::Trim(t.record.type_code);
    if (type.size() != 1 || std::string_view("IDCF").find(type[0]) == std::string_view::npos) {
      return;
    }
    const auto found = owners.find(std::make_pair(std::string(payee), t.UnitId()));
    if (found == owners.end()) return;
    const LedgerEntry entry{
        type[0],         found->first.second,  Cp1252ToUtf8(payee), TextOf(t.record.trans_date),
        t.record.amount, TextOf(t.record.memo)};
    for (const std::size_t i : found->second) ledgers[i].push_back(entry);
  });
  if (readable) *readable = status.readable;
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
  Lines out;
  out.Add("------------- DEPOSITS ---------------");
  out.Add();
  bool any_deposit = false;
  for (const LedgerEntry& entry : ledger) {
    if (entry.type != 'D') continue;
    any_deposit = true;
    out.Add("----- DEPOSIT -----");
    out.Add("UNIT : " + entry.unit);
    out.Add("Paid By : " + entry.payee);
    out.Add("Date : " + entry.date);
    out.Add("Amount : " + Money00(entry.amount));
    MemoLine(out, entry);
    out.Add();
  }
  if (!any_deposit) {
    out.Add("No Deposits have been recorded.");
    out.Add();
  }
  out.Add(std::string(66, '*'));

  out.Add("------------- CREDITS AND FEES ---------------");
  out.Add();
  for (const LedgerEntry& entry : ledger) {
    if (entry.type != 'C' && entry.type != 'F') continue;
    out.Add(entry.type == 'C' ? "----- CREDIT -----" : "----- FEE -----");
    out.Add("UNIT : " + entry.unit);
    out.Add("Given to : " + entry.payee);
    out.Add("Date : " + entry.date);
    out.Add("Amount : " + Money00(entry.amount));
    MemoLine(out, entry);
    out.Add();
  }
  out.Add();
  out.Add();

  out.Add("------------- RENTS DUE ---------------");
  out.Add();
  Money due;
  const std::optional<Date> start = ParseDateText(tenant.LeaseStart);
  if (start) {
    const std::string rent_text = RentAmountText(tenant.RentAmount);
    const Money rent = RentAmountValue(tenant.RentAmount);
    bool first = true;
    for (const Date date : RentDueDates(*start, today)) {
      // The first period is the lease start as typed; the others are written out.
      out.Add((first ? tenant.LeaseStart : FormatDate(date, "mmmm d, yyyy")) +
              " Rent Due : " + rent_text);
      first = false;
      due += rent;
    }
    out.Add();
    out.Add("Total Rent Due to Date : " + Money00(due));
  } else {
    out.Add("Start Period = " + tenant.LeaseStart);
    out.Add("Unable to compute rents due with this start period.");
  }

  // Whose statement it is comes before the two empty lines the statement opens with.
  std::string head = tenant.RenterName;
  if (!TrimBlanks(tenant.UnitId).empty())
    head += " - Unit " + std::string(TrimBlanks(tenant.UnitId));
  head += " - as of " + FormatDate(today, "mm/dd/yyyy");
  std::string text = head + kLineEnd + kLineEnd + kLineEnd + out.Text();
  Lines paid;
  paid.Add("------------- RENTS PAID ---------------");
  paid.Add();
  Money paid_total;
  for (const LedgerEntry& entry : ledger) {
    if (entry.type != 'I') continue;
    paid.Add("Paid By : " + entry.payee);
    paid.Add("Date : " + entry.date);
    paid.Add("Amount : " + Money00(entry.amount));
    MemoLine(paid, entry);
    paid.Add();
    paid_total += entry.amount;
  }
  paid.Add();
  paid.Add("Total Rent Paid to Date : " + Money00(paid_total));
  paid.Add();
  const Money balance = paid_total - due;
  paid.Add((balance < Money() ? "Current Balance DUE : " : "Current Balance : ") +
           FormatMoney(balance, "$#,##0.00;($#,##0.00)"));
  return text + paid.Text();
}

std::string JoinStatements(const std::vector<std::string>& statements) {
  std::string text;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (i > 0) text += std::string(66, '=') + kLineEnd + "\f";
    text += statements[i];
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
    const std::vector<std::vector<LedgerEntry>> ledgers =
        GatherLedgers(context_.Data(), chosen, &readable);
    const Date today = ToDate(context_.clock().Today());
    std::vector<std::string> statements;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      statements.push_back(BalanceStatement(chosen[i], ledgers[i], today));
    }
    text = JoinStatements(statements);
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
