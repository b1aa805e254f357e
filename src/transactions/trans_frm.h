#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_lists.h"
#include "data/register.h"
#include "data/summary.h"
#include "transactions/trans_fields.h"

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tenvora {

class AppContext;

inline constexpr std::string_view kRefundNote =
    "When entering refunded deposits, you must enter amount as a negative value";
inline constexpr std::string_view kSaveChangesQuestion = "Do you wish to save the changes?";
inline constexpr std::string_view kSaveChangesTitle = "Save Changes";
inline constexpr std::string_view kVoidQuestion = "Are you sure you wish to void this transaction?";
inline constexpr std::string_view kClearQuestion =
    "Are you sure you wish to clear the data from this transaction?";
inline constexpr std::string_view kClearTitle = "Clear Data?";
inline constexpr std::string_view kVerifyQuestion =
    "Are you sure you wish to verify all units in the transactions? If the unit isn't found, "
    "it's value will be set to null.";
inline constexpr std::string_view kVerifyDone =
    "All Transactions have a verified unit or unit has been set to null if not found.";
inline constexpr std::string_view kVerifyUnitsUnreadable =
    "The units could not be read from RentUnit.Dat, so no transaction's unit was changed.";

// The transaction entry window: one transaction at a time, numbered by its Transaction ID,
// typed new or recalled, corrected, repeated or voided. It lives across visits to the main
// menu ("Main Menu" only hides it); its close box unloads it.
class TransFrm : public QWidget {
  Q_OBJECT
 public:
  // The window's load: placed over the main window, UnitLink.Dat rebuilt when missing, the
  // unit, memo, income category and payee rows filled, today's date, Income chosen.
  explicit TransFrm(AppContext& context, QWidget* parent = nullptr);

  // The main menu's "&Transactions": the window of this run (loaded afresh after its close
  // box), prepared by Prepare(), shown, and the main window hidden.
  static TransFrm* Open(AppContext& context);

  // What every opening does before the window is shown: the payee rows, Transaction ID =
  // TransactionCount + 1, and payee, amount, category and memo emptied.
  void Prepare();

  int32_t TransactionId() const { return transaction_id_; }
  bool HasUnsavedChanges() const { return unsaved_; }
  TransFields Fields() const;
  // The summary figures as the register stands, as the context keeps them (empty when the
  // register cannot be read).
  SummaryFigures Summary() const;

 public slots:
  void Save();
  void NewTransaction();
  void Recall();
  void Previous();
  void Next();
  void Void();
  void ClearFields();
  void RepeatPrevious();
  void VerifyLinks();
  void BackToMainMenu();

 signals:
  // "Print &Receipt": the fields as they stand, saved or not.
  void PrintReceiptRequested(const tenvora::TransFields& fields);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  QWidget* BuildTypeFrame();
  QWidget* BuildFields();
  QWidget* BuildButtons();
  void Load();

  // Asks "Do you wish to save the changes?" when there are any; Yes saves (whatever comes
  // of it) before the command goes on, No goes on without saving. Escape (or closing the box)
  // answers neither: false, and the command stops with what was typed still on screen.
  bool OfferToSave();
  // A type option chosen (by the user or by showing a stored transaction).
  void TypeChosen(CategoryType type);
  void LoadCategories(CategoryType type);
  void LoadPayees();
  void LoadUnits();
  // Replaces a drop-down's rows and leaves `text` in it.
  void ReplaceRows(QComboBox* combo, const std::vector<std::string>& rows, const QString& text);
  void PayeeChosen(const QString& payee);
  // Shows stored transaction n with its unit link; past the count it is the empty record.
  void ShowStored(int32_t n);
  void ShowRecord(const ShownTransaction& shown, bool with_unit);
  void SetTransactionId(int32_t id);
  void EmptyPayeeAmountCategoryMemo();
  void SetChosenType(CategoryType type);
  CategoryType ChosenType() const;
  QRadioButton* TypeOption(CategoryType type) const;
  void PointerOverTypeArea(QWidget* under);
  void ReportFailure(const QString& what, const std::string& error);

  AppContext& context_;
  int32_t transaction_id_ = 1;
  // TransactionCount when the Transaction ID was last set.
  int32_t count_seen_ = 0;
  bool unsaved_ = false;

  QGroupBox* type_frame_ = nullptr;
  QRadioButton* income_option_ = nullptr;
  QRadioButton* expense_option_ = nullptr;
  QRadioButton* deposit_option_ = nullptr;
  QRadioButton* credit_option_ = nullptr;
  QRadioButton* fee_option_ = nullptr;
  QComboBox* payee_combo_ = nullptr;
  QLineEdit* date_edit_ = nullptr;
  QLineEdit* amount_edit_ = nullptr;
  QComboBox* category_combo_ = nullptr;
  QComboBox* unit_combo_ = nullptr;
  QComboBox* memo_combo_ = nullptr;
  QLabel* transaction_id_label_ = nullptr;
  QLabel* refund_note_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* new_button_ = nullptr;
  QPushButton* recall_button_ = nullptr;
  QPushButton* previous_button_ = nullptr;
  QPushButton* next_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* clear_button_ = nullptr;
  QPushButton* repeat_button_ = nullptr;
  QPushButton* receipt_button_ = nullptr;
  QPushButton* main_menu_button_ = nullptr;
};

}  // namespace tenvora
