#pragma once

#include <QDateTime>
#include <QDialog>
#include <string>
#include <string_view>

#include "data/company.h"

class QComboBox;
class QLineEdit;

namespace tenvora {

class AppContext;
class Surface;

// The fields of the transaction window as they stand on the screen, saved or not.
struct TransactionReceiptFields {
  std::string date;      // "&Date", as typed
  std::string amount;    // "Am&ount"
  std::string payee;     // "P&ayee"
  std::string unit;      // "&Unit"
  std::string category;  // "Ca&tegory"
  std::string memo;      // "&Memo"
};

// What the quick receipt window's fields hold.
struct QuickReceiptFields {
  std::string from;
  std::string amount;
  std::string for_what;
  std::string comment;
};

// A receipt is printed twice on one sheet with a cut line between the copies: one copy for
// the payer, one for the landlord. Both compose from StartDocument to EndDocument with the
// preview off, so the sheet goes straight to the printer.
void ComposeTransactionReceipt(Surface& surface, const CompanyInfo& company,
                               const TransactionReceiptFields& fields);
// `now_text` is the date and time the receipt is made, as GeneralDateText gives it.
void ComposeQuickReceipt(Surface& surface, const CompanyInfo& company,
                         const QuickReceiptFields& fields, std::string_view now_text);

// The amount line's value on a transaction receipt: a number is shown as "$0.00", any other
// text as it was typed.
std::string ReceiptAmountText(std::string_view amount_field);
// The system's general date form: "3/7/2001 2:05:09 PM"; at midnight the date alone.
std::string GeneralDateText(const QDateTime& moment);

// "Print &Receipt" of the transaction window.
void PrintTransactionReceipt(AppContext& context, const TransactionReceiptFields& fields);

// The quick receipt window: payer, amount, purpose and comment are typed and printed;
// nothing is recorded. "&Cancel" only hides it, so the fields are there again next time.
class Receipt : public QDialog {
  Q_OBJECT
 public:
  explicit Receipt(AppContext& context, QWidget* parent = nullptr);

  // Refreshes the payer rows from Payee.Dat (keeping what is typed), centres the window
  // and shows it.
  void Present();
  QuickReceiptFields Fields() const;

  // "&Print": prints the receipt and leaves the window as it is.
  void PrintReceipt();

 protected:
  void reject() override;  // Esc and the title bar's close hide, like "&Cancel"

 private:
  void LoadPayees();

  AppContext& context_;
  QComboBox* from_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QComboBox* for_ = nullptr;
  QLineEdit* comment_ = nullptr;
};

// "&Quick Receipt" on the main window: shows the one quick receipt window of the run.
Receipt* OpenQuickReceipt(AppContext& context);

}  // namespace tenvora
