#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/company.h"
#include "data/unit_records.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tenvora {

class AppContext;
class Surface;

// What the "General Invoices" frame holds when "&Print" is pressed.
struct GeneralInvoice {
  std::string company;
  std::string address;
  std::string city_state_zip;
  std::string for_text;
  Money amount;
  std::string date_due;
};

// The amount typed for a general invoice ("1,200.50", "$1,200"); nothing when the text is
// no number, and the window then asks again rather than printing an invoice of $0.00.
std::optional<Money> GeneralInvoiceAmount(std::string_view typed);

// The general invoice, one page under the letterhead, printed (preview off) when it ends.
// The subtitle is `today` as "mmmm, d yyyy".
void ComposeGeneralInvoice(Surface& surface, const CompanyInfo& company, Date today,
                           const GeneralInvoice& invoice);

// "March 15, 2001": the month, the day taken from the number at the start of RentDueDay, and
// the year. A day of 0 or less (or none) is the 1st; a day past the end of the month is its
// last day, when the month (a name or its abbreviation) and the year tell which that is.
std::string InvoiceDueDate(std::string_view month, std::string_view year,
                           std::string_view rent_due_day);

// RentAmount as "$0.00" when it is a typed number, else as typed.
std::string InvoiceRentAmount(std::string_view rent_amount);

// One tenant's invoice for a month ("March - 2001" under "INVOICE"), printed when it ends.
void ComposeTenantInvoice(Surface& surface, const CompanyInfo& company, std::string_view month,
                          std::string_view year, const TenantRecord& tenant);

// Every tenant record with a street address gets its own invoice, in file order (a vacant
// unit's record too, made out to "Vacant"). The number printed.
int ComposeTenantInvoices(Surface& surface, const CompanyInfo& company, std::string_view month,
                          std::string_view year, const TenantTable& tenants);

// The name of a month's invoices of every tenant together: "Invoices - March 2026".
std::string TenantInvoicesTitle(std::string_view month, std::string_view year);

// The tenants window's "&Invoice": asks for the month and the year (answers used as typed,
// a cancelled one as empty) and prints the invoice of the tenant shown (`fields`, UnitId
// being the unit selected).
void PrintSingleTenantInvoice(AppContext& context, const TenantRecord& fields, QWidget* parent);

// "Invoices": the general invoice typed for anyone, and the month's invoices of every
// tenant. "&Main Menu" (or Esc) hides it; it lives for the run.
class Invoice : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = "Invoice";

  explicit Invoice(AppContext& context, QWidget* parent = nullptr);

  // Centres the window and shows it.
  void Present();
  // The general invoice's "&Print": the window stays as it is.
  void PrintGeneralInvoice();
  // The tenant invoices' "&Print": one invoice per tenant, then the window is hidden.
  void PrintTenantInvoices();

 protected:
  void reject() override;  // "&Main Menu", Esc and the title bar hide the window
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AppContext& context_;
  QLineEdit* company_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* city_state_zip_ = nullptr;
  QPlainTextEdit* for_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QLineEdit* date_due_ = nullptr;
  QComboBox* month_ = nullptr;
  QComboBox* year_ = nullptr;
};

// The main window's "Invoices": shows the one invoice window of the run.
Invoice* OpenInvoices(AppContext& context);

}  // namespace tenvora
