#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "statements/bank_maps.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace tenvora {

class AppContext;

inline constexpr const char* kBankMapTitle = "Bank Statement Columns";

// Asks how a bank's CSV statement reads: the columns of the date, payee, memo and amount (one
// signed column, or debit and credit), the date order, the header line, the separator and the
// encoding, with the file's first lines shown as they would be split. The mapping is saved by
// its name in BankMaps.Dat on OK, so the bank's next statement needs no questions: choosing a
// saved name fills everything in.
class BankMapDialog : public QDialog {
  Q_OBJECT
 public:
  BankMapDialog(AppContext& context, std::string file_bytes, const QString& file_name,
                QWidget* parent = nullptr);

  BankMapping Mapping() const;
  void SetMapping(const BankMapping& mapping);
  // The saved mapping of that name, chosen as the user would.
  bool ChooseSaved(const QString& name);

 public slots:
  // OK: a mapping that cannot work is explained and the dialog stays; else it is saved and
  // the dialog accepted.
  void accept() override;

 private:
  void Build(const QString& file_name);
  void UpdatePreview();
  void UpdateAmountMode();
  // A first guess from the file: the separator its first line uses most, and the columns
  // whose header names say date, payee, memo, amount, debit, credit.
  void Guess();

  AppContext& context_;
  std::string bytes_;
  std::vector<BankMapping> saved_;

  QComboBox* name_combo_ = nullptr;
  QSpinBox* date_spin_ = nullptr;
  QSpinBox* payee_spin_ = nullptr;
  QSpinBox* memo_spin_ = nullptr;
  QRadioButton* signed_option_ = nullptr;
  QRadioButton* debit_credit_option_ = nullptr;
  QSpinBox* amount_spin_ = nullptr;
  QSpinBox* debit_spin_ = nullptr;
  QSpinBox* credit_spin_ = nullptr;
  QComboBox* date_order_combo_ = nullptr;
  QCheckBox* header_check_ = nullptr;
  QComboBox* separator_combo_ = nullptr;
  QComboBox* encoding_combo_ = nullptr;
  QTableWidget* preview_ = nullptr;
};

}  // namespace tenvora
