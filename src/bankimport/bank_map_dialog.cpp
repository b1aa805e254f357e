/*
 * Runs the dialog that tells the CSV reader which column of a bank statement holds the date,
 * payee, memo and amount, and previews the split. The constructor keeps only the start of the
 * file, loads the saved mappings, builds the widgets and guesses from the header line. It then
 * applies the first saved mapping that reads those bytes without error. Every widget change
 * reaches UpdatePreview, which rebuilds a BankMapping from the widgets through Mapping() and
 * splits the kept bytes again. accept checks the mapping with MappingProblem and tries to save it,
 * and accepts even when saving fails.
 */
#include "bankimport/bank_map_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/codepage.h"
#include "context/app_context.h"
#include "platform/dialogs.h"
#include "statements/csv_reader.h"

namespace tenvora {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The preview shows at most this many parsed rows, the header line included.
constexpr int kPreviewRows = 8;
// The preview splits only the start of the file.
constexpr std::size_t kPreviewBytes = 16 * 1024;

// kSeparators and kSeparatorNames are parallel: a combo index is the index of its separator
// character in both Mapping and SetMapping, so the two arrays must keep the same order.
const char kSeparators[] = {',', ';', '\t', '|'};
const char* const kSeparatorNames[] = {"Comma (,)", "Semicolon (;)", "Tab", "Bar (|)"};

// Columns are numbered from 1 up to 99. A spin whose minimum is 0 shows "none" at 0, meaning the
// file has no such column; only the memo spin is made that way here.
QSpinBox* ColumnSpin(const char* name, int minimum) {
  auto* spin = new QSpinBox;
  spin->setObjectName(QString::fromUtf8(name));
  spin->setRange(minimum, 99);
  spin->setMaximumWidth(72);
  if (minimum == 0) spin->setSpecialValueText(QStringLiteral("none"));
  return spin;
}

// Each byte is cast to unsigned char before tolower, because a negative char (any byte above 127)
// is undefined input for it.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

BankMapDialog::BankMapDialog(AppContext& context, std::string file_bytes, const QString& file_name,
                             QWidget* parent)
    : QDialog(parent), context_(context), bytes_(std::move(file_bytes)) {
  // Cuts at the last newline at or before byte 16384, so the preview and the saved-mapping test
  // end on a whole line. For example, a newline at 16000 keeps 16001 bytes. With no newline in
  // that range, exactly 16384 bytes are kept and the last line may be cut.
  if (bytes_.size() > kPreviewBytes) {
    const std::size_t cut = bytes_.rfind('\n', kPreviewBytes);
    bytes_.resize(cut == std::string::npos ? kPreviewBytes : cut + 1);
  }
  // Must come before Build, which fills the name combo from saved_.
  saved_ = ReadBankMaps(context_.Data());
  Build(file_name);
  // Guess runs before the saved mappings are tried, so a saved mapping that reads the file
  // overrides the guessed columns.
  Guess();
  // The bank's saved columns, when one set of them reads the file: the user only confirms.
  for (const BankMapping& mapping : saved_) {
    // Each saved mapping is tried in order against the kept bytes only, and the first whose read
    // is ok wins. When none reads the file, the guesses stay and the name is left empty.
    if (ReadCsvStatement(bytes_, mapping, {}).ok) {
      name_combo_->setCurrentText(Q(mapping.name));
      SetMapping(mapping);
      break;
    }
  }
  // Refreshes the preview once more, in case none of the steps above changed a widget and so none
  // fired it.
  UpdatePreview();
}

void BankMapDialog::Build(const QString& file_name) {
  setObjectName(QStringLiteral("bankMapDialog"));
  setWindowTitle(QString::fromUtf8(kBankMapTitle));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("Tell Tenvora which column of %1 holds what. The columns are kept under the "
                     "bank's name, so its next statement is read without asking.")
          .arg(file_name));
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* form = new QFormLayout;
  name_combo_ = new QComboBox;
  name_combo_->setObjectName(QStringLiteral("mappingNameCombo"));
  name_combo_->setEditable(true);
  for (const BankMapping& mapping : saved_) name_combo_->addItem(Q(mapping.name));
  // Leaves no saved name preselected; a matching mapping fills it in later in the constructor.
  name_combo_->setEditText(QString());
  name_combo_->lineEdit()->setPlaceholderText(QStringLiteral("the bank's name"));
  form->addRow(QStringLiteral("&Bank:"), name_combo_);

  date_spin_ = ColumnSpin("dateColumnSpin", 1);
  payee_spin_ = ColumnSpin("payeeColumnSpin", 1);
  memo_spin_ = ColumnSpin("memoColumnSpin", 0);
  form->addRow(QStringLiteral("&Date column:"), date_spin_);
  form->addRow(QStringLiteral("&Payee column:"), payee_spin_);
  form->addRow(QStringLiteral("&Memo column:"), memo_spin_);

  auto* amounts = new QGroupBox(QStringLiteral("Amount"));
  auto* amounts_layout = new QFormLayout(amounts);
  signed_option_ = new QRadioButton(QStringLiteral("&One column, money out negative"));
  signed_option_->setObjectName(QStringLiteral("signedAmountOption"));
  debit_credit_option_ = new QRadioButton(QStringLiteral("Debit and c&redit columns"));
  debit_credit_option_->setObjectName(QStringLiteral("debitCreditOption"));
  // Groups the two radio buttons so that exactly one amount scheme is checked at a time.
  auto* group = new QButtonGroup(this);
  group->addButton(signed_option_);
  group->addButton(debit_credit_option_);
  signed_option_->setChecked(true);
  amount_spin_ = ColumnSpin("amountColumnSpin", 1);
  debit_spin_ = ColumnSpin("debitColumnSpin", 1);
  credit_spin_ = ColumnSpin("creditColumnSpin", 1);
  amounts_layout->addRow(signed_option_);
  amounts_layout->addRow(QStringLiteral("&Amount column:"), amount_spin_);
  amounts_layout->addRow(debit_credit_option_);
  amounts_layout->addRow(QStringLiteral("Debi&t column (money out):"), debit_spin_);
  amounts_layout->addRow(QStringLiteral("&Credit column (money in):"), credit_spin_);

  date_order_combo_ = new QComboBox;
  date_order_combo_->setObjectName(QStringLiteral("dateOrderCombo"));
  // Mapping casts the item index to DateOrder and SetMapping casts it back, so this order must
  // follow that enum's values.
  date_order_combo_->addItems({QStringLiteral("month/day/year"), QStringLiteral("day/month/year"),
                               QStringLiteral("year-month-day")});
  header_check_ = new QCheckBox(QStringLiteral("The first line is a &header"));
  header_check_->setObjectName(QStringLiteral("headerCheck"));
  header_check_->setChecked(true);
  separator_combo_ = new QComboBox;
  separator_combo_->setObjectName(QStringLiteral("separatorCombo"));
  for (const char* name : kSeparatorNames) separator_combo_->addItem(QString::fromUtf8(name));
  encoding_combo_ = new QComboBox;
  encoding_combo_->setObjectName(QStringLiteral("encodingCombo"));
  // Index 1 means Windows-1252; Mapping and SetMapping treat any other index as UTF-8.
  encoding_combo_->addItems({QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")});

  auto* right = new QFormLayout;
  right->addRow(QStringLiteral("Date &order:"), date_order_combo_);
  right->addRow(QStringLiteral("&Separator:"), separator_combo_);
  right->addRow(QStringLiteral("&Encoding:"), encoding_combo_);
  right->addRow(header_check_);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(amounts);
  columns->addLayout(left);
  columns->addSpacing(20);
  columns->addLayout(right);
  columns->addStretch();
  layout->addLayout(columns);

  layout->addWidget(
      new QLabel(QStringLiteral("The start of the file, as these settings read it:")));
  preview_ = new QTableWidget;
  preview_->setObjectName(QStringLiteral("previewTable"));
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionMode(QAbstractItemView::NoSelection);
  preview_->verticalHeader()->setVisible(false);
  preview_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(preview_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &BankMapDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // activated fires only when the user picks an entry, not on setCurrentText or typing. Picking a
  // saved name loads its columns, while a typed new name leaves the fields as they are.
  connect(name_combo_, &QComboBox::activated, this,
          [this](int row) { ChooseSaved(name_combo_->itemText(row)); });
  // Because the two options are exclusive, the signed option toggles whenever either is chosen, so
  // one connection covers both.
  connect(signed_option_, &QRadioButton::toggled, this, &BankMapDialog::UpdateAmountMode);
  for (QComboBox* combo : {separator_combo_, encoding_combo_}) {
    connect(combo, &QComboBox::currentIndexChanged, this, &BankMapDialog::UpdatePreview);
  }
  connect(header_check_, &QCheckBox::toggled, this, &BankMapDialog::UpdatePreview);
  for (QSpinBox* spin :
       {date_spin_, payee_spin_, memo_spin_, amount_spin_, debit_spin_, credit_spin_}) {
    connect(spin, &QSpinBox::valueChanged, this, &BankMapDialog::UpdatePreview);
  }
  // Sets which amount spins are enabled for the default signed option, and draws the first
  // preview.
  UpdateAmountMode();
  resize(760, 560);
}

BankMapping BankMapDialog::Mapping() const {
  BankMapping mapping;
  mapping.name = name_combo_->currentText().trimmed().toStdString();
  mapping.date_column = date_spin_->value();
  mapping.payee_column = payee_spin_->value();
  mapping.memo_column = memo_spin_->value();
  // The columns of the scheme not in use are set to 0, so the mapping carries only one scheme even
  // though the disabled spins keep their values.
  if (signed_option_->isChecked()) {
    mapping.amount_column = amount_spin_->value();
    mapping.debit_column = mapping.credit_column = 0;
  } else {
    mapping.amount_column = 0;
    mapping.debit_column = debit_spin_->value();
    mapping.credit_column = credit_spin_->value();
  }
  mapping.date_order = static_cast<DateOrder>(date_order_combo_->currentIndex());
  mapping.skip_header = header_check_->isChecked();
  // std::max keeps an index of -1 (no current item) from reading before the array.
  mapping.separator = kSeparators[std::max(0, separator_combo_->currentIndex())];
  mapping.encoding =
      encoding_combo_->currentIndex() == 1 ? TextEncoding::kWindows1252 : TextEncoding::kUtf8;
  return mapping;
}

void BankMapDialog::SetMapping(const BankMapping& mapping) {
  name_combo_->setEditText(Q(mapping.name));
  date_spin_->setValue(mapping.date_column);
  payee_spin_->setValue(mapping.payee_column);
  memo_spin_->setValue(mapping.memo_column);
  const bool split = mapping.UsesDebitCredit();
  (split ? debit_credit_option_ : signed_option_)->setChecked(true);
  if (!split) amount_spin_->setValue(mapping.amount_column);
  if (split) {
    debit_spin_->setValue(mapping.debit_column);
    credit_spin_->setValue(mapping.credit_column);
  }
  date_order_combo_->setCurrentIndex(static_cast<int>(mapping.date_order));
  header_check_->setChecked(mapping.skip_header);
  // Selects the combo entry whose character matches. An unknown separator leaves the combo where
  // it was.
  for (int i = 0; i < static_cast<int>(std::size(kSeparators)); ++i) {
    if (kSeparators[i] == mapping.separator) separator_combo_->setCurrentIndex(i);
  }
  encoding_combo_->setCurrentIndex(mapping.encoding == TextEncoding::kWindows1252 ? 1 : 0);
  UpdateAmountMode();
  UpdatePreview();
}

// Compares display names and loads the first match. When no saved mapping has that name it returns
// false and changes nothing.
bool BankMapDialog::ChooseSaved(const QString& name) {
  for (const BankMapping& mapping : saved_) {
    if (Q(mapping.name) == name) {
      SetMapping(mapping);
      return true;
    }
  }
  return false;
}

void BankMapDialog::UpdateAmountMode() {
  const bool split = debit_credit_option_->isChecked();
  amount_spin_->setEnabled(!split);
  debit_spin_->setEnabled(split);
  credit_spin_->setEnabled(split);
  UpdatePreview();
}

void BankMapDialog::UpdatePreview() {
  // Returns early while the table is not yet built.
  if (!preview_) return;
  const BankMapping mapping = Mapping();
  // The whole kept byte range is decoded and split again on every change.
  const std::string text =
      mapping.encoding == TextEncoding::kWindows1252 ? Cp1252ToUtf8(bytes_) : bytes_;
  CsvParse parse = ReadCsvRows(text, mapping.separator);
  // The row count is capped at 8, and the column count is the widest of those rows, capped at 40.
  const int rows = std::min<int>(kPreviewRows, static_cast<int>(parse.rows.size()));
  int columns = 0;
  for (int r = 0; r < rows; ++r) {
    columns = std::max(columns, static_cast<int>(parse.rows[r].fields.size()));
  }
  columns = std::min(columns, 40);
  preview_->clear();
  preview_->setRowCount(rows);
  preview_->setColumnCount(columns);
  QStringList headers;
  // Headers count from 1, like the spins. A later label overwrites an earlier one on a shared
  // column: with date and payee both 1, the header reads "1 payee". A memo of 0 never matches.
  for (int c = 1; c <= columns; ++c) {
    QString what;
    if (c == mapping.date_column) what = QStringLiteral(" date");
    if (c == mapping.payee_column) what = QStringLiteral(" payee");
    if (c == mapping.memo_column) what = QStringLiteral(" memo");
    if (!mapping.UsesDebitCredit() && c == mapping.amount_column) what = QStringLiteral(" amount");
    if (mapping.UsesDebitCredit() && c == mapping.debit_column) what = QStringLiteral(" debit");
    if (mapping.UsesDebitCredit() && c == mapping.credit_column) what = QStringLiteral(" credit");
    headers << QString::number(c) + what;
  }
  preview_->setHorizontalHeaderLabels(headers);
  for (int r = 0; r < rows; ++r) {
    const CsvRow& row = parse.rows[r];
    // Rows shorter than the widest row leave their trailing cells empty.
    for (int c = 0; c < columns && c < static_cast<int>(row.fields.size()); ++c) {
      auto* item = new QTableWidgetItem(Q(row.fields[c]));
      if (r == 0 && mapping.skip_header) item->setForeground(Qt::gray);
      preview_->setItem(r, c, item);
    }
  }
  preview_->resizeColumnsToContents();
}

void BankMapDialog::Guess() {
  // The first line runs up to the first CR or LF, or is the whole kept text when there is none.
  const std::string first_line = bytes_.substr(0, bytes_.find_first_of("\r\n"));
  int best = 0;
  std::size_t best_count = 0;
  // Strict > means a tie goes to the earlier separator, and a line with none of them keeps the
  // comma. For example, "Date;Amount,Memo" has one of each, so the comma wins.
  for (int i = 0; i < static_cast<int>(std::size(kSeparators)); ++i) {
    const auto count =
        static_cast<std::size_t>(std::count(first_line.begin(), first_line.end(), kSeparators[i]));
    if (count > best_count) best = i, best_count = count;
  }
  separator_combo_->setCurrentIndex(best);
  // Defaults before the header names are read: date 1, payee 2, amount and debit 3, credit 4, and
  // the memo left at none.
  date_spin_->setValue(1);
  payee_spin_->setValue(2);
  amount_spin_->setValue(3);
  debit_spin_->setValue(3);
  credit_spin_->setValue(4);
  CsvParse parse = ReadCsvRows(first_line, kSeparators[best]);
  if (parse.rows.empty()) return;
  const std::vector<std::string>& names = parse.rows.front().fields;
  bool debit = false, credit = false;
  for (int c = 0; c < static_cast<int>(names.size()); ++c) {
    const std::string name = Lower(names[c]);
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    // Each header fills at most one field, by the first test that matches, and a later header
    // overrides an earlier one for the same field. Any header containing "value" is never taken as
    // the date. For example, "Date,Description,Debit,Credit" gives date 1, payee 2, debit 3 and
    // credit 4.
    if (has("date") && !has("value"))
      date_spin_->setValue(c + 1);
    else if (has("payee") || has("description") || has("name"))
      payee_spin_->setValue(c + 1);
    else if (has("memo") || has("reference") || has("details"))
      memo_spin_->setValue(c + 1);
    else if (has("debit") || has("withdraw"))
      debit_spin_->setValue(c + 1), debit = true;
    else if (has("credit") || has("deposit"))
      credit_spin_->setValue(c + 1), credit = true;
    else if (has("amount"))
      amount_spin_->setValue(c + 1);
  }
  // The split scheme is chosen only when both a debit and a credit header were found.
  if (debit && credit) debit_credit_option_->setChecked(true);
}

void BankMapDialog::accept() {
  const BankMapping mapping = Mapping();
  // The problem text gets a period added, and the dialog stays open for correction.
  if (std::optional<std::string> problem = MappingProblem(mapping)) {
    context_.dialogs().Message(this, Q(*problem) + QStringLiteral("."), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  SaveResult saved = SaveBankMap(context_.Data(), mapping);
  if (!saved) {
    // The statement can still be read; only the remembering failed.
    context_.dialogs().Message(
        this,
        QStringLiteral("The columns could not be kept in BankMaps.Dat: %1").arg(Q(saved.error)), {},
        MsgButtons::kOk, MsgIcon::kExclamation);
  }
  // Accepted even after a failed save, so the import goes on with this mapping.
  QDialog::accept();
}

}  // namespace tenvora
