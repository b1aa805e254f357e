/*
 * Builds invoices on the shared Surface and runs the "Invoices" dialog that collects their fields.
 * Free functions turn typed text into the parts of an invoice (the amount, the due date, the rent
 * figure). Each Compose function writes one document as a run of paragraphs: it starts with
 * InvoiceHeading and finishes with Surface::EndDocument. The Invoice dialog reads its fields,
 * checks the amount, and hands the values to those composers, and PrintTenantInvoices wraps the
 * whole tenant run in a PrintBatch. OpenInvoices creates the dialog once, registers it under
 * kWindowName, and reuses it after that; closing it only hides it.
 */
#include "documents/invoice.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "common/format.h"
#include "common/number_text.h"
#include "common/typed_number.h"
#include "context/app_context.h"
#include "documents/final_edit.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "surface/document.h"
#include "surface/printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// Every invoice opens alike: the letterhead, "INVOICE" and its subtitle, then the body in
// 10 points, left-aligned.
void InvoiceHeading(Surface& surface, const CompanyInfo& company, std::string_view title,
                    std::string_view subtitle) {
  // Preview is switched off before anything is written, so EndDocument prints the document rather
  // than previewing it. Surface settings act on the paragraphs that follow them, which is why each
  // font size is set just before its own paragraph.
  surface.SurfacePreview(false);
  surface.SurfaceTitle(title);
  Letterhead(surface, company);
  // A paragraph holding one space gives a blank line between the letterhead and "INVOICE".
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("INVOICE");
  surface.SurfaceFontSize(12);
  surface.SurfaceParagraph(subtitle);
  // The body must not carry over the heading's style, so bold is turned off and alignment 0 is set
  // before the 10-point body starts.
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(" ");
}

// Writes `count` empty paragraphs as vertical space; a count of 0 or less writes none.
void Blank(Surface& surface, int count) {
  for (int i = 0; i < count; ++i) surface.SurfaceParagraph("");
}

// Case-insensitive, byte-by-byte equality. The lengths are compared first so std::equal never
// reads past the end of `b`. Each char is cast to unsigned char before tolower, which keeps bytes
// above 127 out of undefined behaviour. For example, "MARCH" and "march" are equal, but "Mar" and
// "March" are not.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// 1..12 for a month's name or abbreviation (blanks around allowed), 0 for anything else.
int MonthNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Each month is tried against both its full name and its abbreviation, in either case. After
  // trimming, "  march " matches month 3 by name.
  for (int month = 1; month <= 12; ++month) {
    if (SameWord(text, MonthName(month)) || SameWord(text, MonthAbbrev(month))) return month;
  }
  // 0 tells InvoiceDueDate that the month is unknown, so it caps the day at 31 instead of at a
  // real month length.
  return 0;
}

// The whole year when the text is one, 0 otherwise.
int YearNumber(std::string_view text) {
  // The year is parsed the same way as a typed amount. A value with a fractional part fails the
  // TenThousandths remainder test and gives 0, so "2001.5" is not a year.
  const std::optional<Money> value = ParseTypedNumber(text);
  if (!value || value->TenThousandths() % Money::kScale != 0) return 0;
  const int64_t year = value->TenThousandths() / Money::kScale;
  // Only 100..9999 count as years. "26" gives 0, so InvoiceDueDate falls back to the leap-year
  // table for February.
  return year >= 100 && year <= 9999 ? static_cast<int>(year) : 0;
}

// Eleven entries, newest first: a today of 2026 gives "2026", "2025" … "2016". The constructor
// relies on this order when it selects index 0 as the current year.
std::vector<std::string> InvoiceYears(Date today) {
  std::vector<std::string> years;
  for (int back = 0; back <= 10; ++back) years.push_back(std::to_string(today.year - back));
  return years;
}

}  // namespace

// Returning no value is what makes PrintGeneralInvoice refuse to print and ask for the amount
// again.
std::optional<Money> GeneralInvoiceAmount(std::string_view typed) {
  return ParseTypedNumber(typed);
}

void ComposeGeneralInvoice(Surface& surface, const CompanyInfo& company, Date today,
                           const GeneralInvoice& invoice) {
  // The title names the print job. An empty company field still gives the title "Invoice - ".
  InvoiceHeading(surface, company, "Invoice - " + invoice.company,
                 FormatDate(today, "mmmm, d yyyy"));
  surface.SurfaceParagraph("Company  : " + invoice.company);
  surface.SurfaceParagraph("Address  : " + invoice.address);
  surface.SurfaceParagraph("CSZ      : " + invoice.city_state_zip);
  Blank(surface, 1);
  surface.SurfaceParagraph("For      : " + invoice.for_text);
  Blank(surface, 1);
  // The amount has already passed GeneralInvoiceAmount, so it always prints as a formatted number,
  // never as the raw text.
  surface.SurfaceParagraph("Amount Due : " + FormatMoney(invoice.amount, "$0.00"));
  Blank(surface, 3);
  surface.SurfaceParagraph("Date Due : " + invoice.date_due);
  Blank(surface, 4);
  surface.SurfaceParagraph("Please mail to the address above.");
  Blank(surface, 2);
  surface.SurfaceParagraph("Please pay promptly!  Thank you.");
  // This closes the document. Whatever is written next starts a new one, which is why each Compose
  // function begins with InvoiceHeading.
  surface.SurfaceAction(Surface::EndDocument);
}

std::string InvoiceDueDate(std::string_view month, std::string_view year,
                           std::string_view rent_due_day) {
  // A missing, zero or negative day becomes 1. With RentDueDay "31", month "February" and year
  // "2001", month_number is 2 and year_number is 2001, so last is 28 and the result is "February
  // 28, 2001".
  int day = std::max(LeadingInt(rent_due_day), 1);
  const int month_number = MonthNumber(month);
  if (month_number > 0) {
    const int year_number = YearNumber(year);
    // Without a year February may still have its 29th.
    const int last =
        year_number > 0 ? DaysInMonth(year_number, month_number) : DaysInMonth(2000, month_number);
    day = std::min(day, last);
  } else {
    // An unrecognised month still gets a plausible day. "Smarch" with day 45 becomes "Smarch 31,
    // …".
    day = std::min(day, 31);
  }
  // The month and year are echoed exactly as passed in, not normalised, so a prompt answer of
  // "mar" prints as "mar 15, 2001".
  return std::string(month) + " " + std::to_string(day) + ", " + std::string(year);
}

// A rent that does not parse is shown as typed rather than dropped, so text like "see lease" still
// appears on the invoice.
std::string InvoiceRentAmount(std::string_view rent_amount) {
  const std::optional<Money> value = ParseTypedNumber(rent_amount);
  return value ? FormatMoney(*value, "$0.00") : std::string(rent_amount);
}

void ComposeTenantInvoice(Surface& surface, const CompanyInfo& company, std::string_view month,
                          std::string_view year, const TenantRecord& tenant) {
  // The same "March - 2001" string serves both as part of the job title and as the subtitle under
  // "INVOICE".
  const std::string period = std::string(month) + " - " + std::string(year);
  InvoiceHeading(surface, company, "Invoice - " + tenant.RenterName + " - " + period, period);
  surface.SurfaceParagraph("Tenant : " + tenant.RenterName);
  surface.SurfaceParagraph("Unit ID : " + tenant.UnitId);
  surface.SurfaceParagraph("Address : " + tenant.StreetAddress);
  surface.SurfaceParagraph("City, State, Zip : " + tenant.CityStateZip);
  Blank(surface, 3);
  surface.SurfaceParagraph("Amount Due : " + InvoiceRentAmount(tenant.RentAmount));
  Blank(surface, 3);
  surface.SurfaceParagraph("Date Due : " + InvoiceDueDate(month, year, tenant.RentDueDay));
  Blank(surface, 4);
  surface.SurfaceParagraph("Please pay on or before the date shown.");
  surface.SurfaceAction(Surface::EndDocument);
}

std::string TenantInvoicesTitle(std::string_view month, std::string_view year) {
  return JoinTitle({"Invoices", std::string(month) + " " + std::string(year)});
}

int ComposeTenantInvoices(Surface& surface, const CompanyInfo& company, std::string_view month,
                          std::string_view year, const TenantTable& tenants) {
  int printed = 0;
  // Each tenant becomes its own document because ComposeTenantInvoice ends with EndDocument.
  // Records without a street address are skipped and not counted, so the return value can be
  // smaller than the table.
  for (const TenantRecord& tenant : tenants) {
    if (tenant.StreetAddress.empty()) continue;
    ComposeTenantInvoice(surface, company, month, year, tenant);
    ++printed;
  }
  return printed;
}

// Both prompts are pre-filled with today's month abbreviation and year. A cancelled prompt gives
// an empty string, and with an empty month MonthNumber returns 0, so the day is capped at 31 and
// the due line reads " 15, ".
void PrintSingleTenantInvoice(AppContext& context, const TenantRecord& fields, QWidget* parent) {
  const Date today = ToDate(context.clock().Today());
  const QString month =
      context.dialogs()
          .Prompt(parent, QStringLiteral("Please enter a Month for this invoice."),
                  QStringLiteral("Month"), Q(FormatDate(today, "mmm")))
          .value_or(QString());
  const QString year = context.dialogs()
                           .Prompt(parent, QStringLiteral("Please enter a Year for this invoice."),
                                   QStringLiteral("Year"), Q(FormatDate(today, "yyyy")))
                           .value_or(QString());
  // The hourglass lives only until the end of this function, so it covers exactly the composing
  // and printing.
  Hourglass busy;
  ComposeTenantInvoice(context.surface(), context.Company(), S(month), S(year), fields);
}

Invoice::Invoice(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QString::fromLatin1(kWindowName));
  setWindowTitle(QStringLiteral("Invoices"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  const Date today = ToDate(context.clock().Today());

  // Every single-line field gets this window as its event filter, so Enter moves between them as
  // eventFilter describes.
  auto line = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->installEventFilter(this);
    return edit;
  };
  company_ = line("companyEdit");
  address_ = line("addressEdit");
  city_state_zip_ = line("cityStateZipEdit");
  for_ = new QPlainTextEdit(this);
  for_->setObjectName(QStringLiteral("forEdit"));
  // Tab leaves the "&For" box instead of inserting a tab, so it moves focus the same way as in the
  // single-line fields around it.
  for_->setTabChangesFocus(true);
  for_->installEventFilter(this);
  amount_ = line("amountEdit");
  date_due_ = line("dateDueEdit");
  // Date Due starts at today but is free text; it is printed exactly as typed and never parsed.
  date_due_->setText(Q(FormatDate(today, "mmm, d yyyy")));

  auto* general = new QGroupBox(QStringLiteral("General Invoices"), this);
  general->setObjectName(QStringLiteral("generalFrame"));
  auto* form = new QFormLayout;
  // setBuddy lets the label's & mnemonic move focus to its field. This is the only way the labels
  // act on the form.
  auto add_row = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, general);
    label->setBuddy(field);
    form->addRow(label, field);
  };
  add_row(QStringLiteral("&Company/Tenant"), company_);
  add_row(QStringLiteral("&Address"), address_);
  add_row(QStringLiteral("&City, State Zip"), city_state_zip_);
  add_row(QStringLiteral("&For"), for_);
  add_row(QStringLiteral("&Amount"), amount_);
  add_row(QStringLiteral("&Date Due"), date_due_);
  auto* print_general = new QPushButton(QStringLiteral("&Print"), general);
  print_general->setObjectName(QStringLiteral("printGeneralButton"));
  // Buttons are not auto-default, so Enter never presses "&Print". Together with eventFilter,
  // Enter only moves focus, and printing needs a click or the button's mnemonic.
  print_general->setAutoDefault(false);
  auto* general_layout = new QVBoxLayout(general);
  general_layout->addLayout(form);
  general_layout->addWidget(print_general, 0, Qt::AlignRight);

  month_ = new QComboBox(this);
  month_->setObjectName(QStringLiteral("monthCombo"));
  for (int month = 1; month <= 12; ++month) month_->addItem(Q(MonthName(month)));
  // Combo indices 0..11 hold months 1..12, so today's month sits at index month - 1.
  month_->setCurrentIndex(today.month - 1);
  month_->installEventFilter(this);
  year_ = new QComboBox(this);
  year_->setObjectName(QStringLiteral("yearCombo"));
  for (const std::string& year : InvoiceYears(today)) year_->addItem(Q(year));
  // Index 0 is the current year because InvoiceYears lists the newest year first.
  year_->setCurrentIndex(0);
  year_->installEventFilter(this);

  auto* tenants = new QGroupBox(QStringLiteral("Tenant Invoices"), this);
  tenants->setObjectName(QStringLiteral("tenantFrame"));
  auto* note = new QLabel(QStringLiteral("This feature prints an invoice for each tenant in your "
                                         "database for the month and year shown"),
                          tenants);
  note->setObjectName(QStringLiteral("tenantInvoiceNote"));
  note->setWordWrap(true);
  auto* month_label = new QLabel(QStringLiteral("Month"), tenants);
  auto* year_label = new QLabel(QStringLiteral("Year"), tenants);
  auto* print_tenants = new QPushButton(QStringLiteral("&Print"), tenants);
  print_tenants->setObjectName(QStringLiteral("printTenantsButton"));
  print_tenants->setAutoDefault(false);
  auto* tenant_layout = new QVBoxLayout(tenants);
  tenant_layout->addWidget(note);
  tenant_layout->addSpacing(8);
  tenant_layout->addWidget(month_label);
  tenant_layout->addWidget(month_);
  tenant_layout->addWidget(year_label);
  tenant_layout->addWidget(year_);
  tenant_layout->addStretch(1);
  tenant_layout->addWidget(print_tenants, 0, Qt::AlignRight);

  auto* main_menu = new QPushButton(QStringLiteral("&Main Menu"), this);
  main_menu->setObjectName(QStringLiteral("mainMenuButton"));
  main_menu->setAutoDefault(false);

  auto* frames = new QHBoxLayout;
  // The stretch factors give the general frame three fifths of the width and the tenant frame two
  // fifths.
  frames->addWidget(general, 3);
  frames->addWidget(tenants, 2);
  auto* commands = new QHBoxLayout;
  commands->addStretch(1);
  commands->addWidget(main_menu);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(frames, 1);
  layout->addLayout(commands);

  connect(print_general, &QPushButton::clicked, this, &Invoice::PrintGeneralInvoice);
  connect(print_tenants, &QPushButton::clicked, this, &Invoice::PrintTenantInvoices);
  connect(main_menu, &QPushButton::clicked, this, &Invoice::reject);

  // The window has a fixed size, converted from twips to pixels.
  setFixedSize(TwipsToPixels(9000), TwipsToPixels(5400));
}

void Invoice::Present() {
  // The window is re-centred every time it is presented, not only when first created.
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
}

void Invoice::PrintGeneralInvoice() {
  // The amount is checked before the hourglass appears and before any Surface call, so a bad
  // amount starts no document at all.
  const std::optional<Money> amount = GeneralInvoiceAmount(S(amount_->text()));
  if (!amount) {
    // An amount that is no number would print as $0.00: ask for it again instead.
    context_.dialogs().Message(this,
                               QStringLiteral("Please enter the Amount as a number, for "
                                              "example 1,200.50."),
                               QString(), MsgButtons::kOk, MsgIcon::kExclamation);
    // Selecting the old text lets the user's next keystrokes replace it.
    amount_->setFocus();
    amount_->selectAll();
    return;
  }
  Hourglass busy;
  GeneralInvoice invoice;
  invoice.company = S(company_->text());
  invoice.address = S(address_->text());
  invoice.city_state_zip = S(city_state_zip_->text());
  invoice.for_text = FromEditorText(for_->toPlainText());
  invoice.amount = *amount;
  invoice.date_due = S(date_due_->text());
  // The subtitle date is today's date from the clock, not the Date Due field; that field appears
  // only on the "Date Due" line.
  ComposeGeneralInvoice(context_.surface(), context_.Company(), ToDate(context_.clock().Today()),
                        invoice);
}

void Invoice::PrintTenantInvoices() {
  // The combos are not editable, so the month is always one of the MonthName texts. MonthNumber
  // therefore always recognises it, and the due day is capped by the month's real length.
  const std::string month = S(month_->currentText());
  const std::string year = S(year_->currentText());
  // Invoices that cannot go to a printer make one file, told of once the window is gone.
  PrintBatch batch(context_.printer(), TenantInvoicesTitle(month, year));
  {
    // The inner scope ends the hourglass before the window is hidden and the batch is ended.
    Hourglass busy;
    ComposeTenantInvoices(context_.surface(), context_.Company(), month, year,
                          ReadTenants(context_.Data()));
  }
  hide();
  batch.End();
}

void Invoice::reject() { hide(); }

// Enter moves to the next field as Tab does; in "&For" Ctrl+Enter still starts a new line.
bool Invoice::eventFilter(QObject* watched, QEvent* event) {
  // Both Return (main keyboard) and Enter (keypad) are handled.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == for_ && (key->modifiers() & Qt::ControlModifier)) {
        for_->insertPlainText(QStringLiteral("\n"));
      } else {
        focusNextChild();
      }
      // Returning true consumes the key, so neither the line edit nor the "&For" box sees it. In
      // "&For", a plain Enter therefore moves on instead of breaking the line.
      return true;
    }
  }
  // Every other event, in every watched field, goes through the normal handling.
  return QDialog::eventFilter(watched, event);
}

Invoice* OpenInvoices(AppContext& context) {
  // There is at most one Invoice per run. It is found by kWindowName and created only when
  // missing. It is parented to the main window, so Qt deletes it along with the main window.
  auto* window = context.Find<Invoice>(Invoice::kWindowName);
  if (!window) {
    window = new Invoice(context, context.MainWindow());
    context.RegisterWindow(Invoice::kWindowName, window);
  }
  window->Present();
  return window;
}

}  // namespace tenvora
