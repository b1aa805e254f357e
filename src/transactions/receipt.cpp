/*
 * Lays out and prints a two-copy receipt on a Surface, and runs the quick receipt dialog.
 * ComposeTransactionReceipt and ComposeQuickReceipt each build five values and hand them, with a
 * ReceiptStyle, to ComposeReceipt. ComposeReceipt opens a document with the preview off and places
 * the first copy, the cut line and the second copy at fixed heights before ending the document.
 * The Receipt dialog collects payer, amount, purpose and comment, reloads its payer rows each time
 * it is presented, and stamps the printing moment through GeneralDateText. EnterAsTab makes Enter
 * step through the dialog's fields.
 */
#include "transactions/receipt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cctype>

#include "common/format.h"
#include "common/number_text.h"
#include "context/app_context.h"
#include "data/record_file.h"
#include "platform/clock.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

// How the two kinds of receipt differ; the frame of the sheet is the same.
struct ReceiptStyle {
  // Point size of the company name at the top of each copy.
  double name_points;
  // Point size of the five label and value lines.
  double body_points;
  // Point size of the cut line between the copies.
  double cut_points;
  // Labels of the copy above the cut line; they pair by index with the five values.
  std::array<const char*, 5> first_labels;
  // Labels of the copy below the cut line, whose values always run on after them.
  std::array<const char*, 5> second_labels;
  // The text printed across the sheet between the two copies.
  const char* cut_line;
  // Where the first copy's values start, in twips; 0 runs them on after their labels.
  int first_value_x = 0;
};

// Labels with one trailing blank and no padding, for copies whose values run on straight after
// them: the second copy of both receipts and both copies of the quick receipt.
constexpr std::array<const char*, 5> kShortLabels = {
    "Date Received : ", "Amount Received : ", "Received From : ", "For : ", "Memo : "};

// The transaction receipt's first copy pads its labels to one width so the values line up.
constexpr ReceiptStyle kTransactionStyle = {
    14,
    10,
    10,
    {"Date Received   : ", "Amount Received : ", "Received From   : ", "For             : ",
     "Memo            : "},
    kShortLabels,
    "------------------------------------------"
    "Cut-along-this-line"
    "----------------------------------------",
    // Blanks are narrower than letters in the receipt's face, so padding the labels alone
    // would leave the values staggered: they start at one x, clear of the widest label.
    3330};

// The quick receipt's longer cut line is one size below its body: at 14 points it would
// not fit between the margins and would break onto a second line.
constexpr ReceiptStyle kQuickStyle = {18,
                                      14,
                                      12,
                                      kShortLabels,
                                      kShortLabels,
                                      "------------------------------------------"
                                      "Cut-or-tear-along-this-line"
                                      "----------------------------------------"};

// Each copy and the cut line start at a fixed height rather than flowing on from the text above
// them, so the cut line sits at one spot however long a copy's text runs.
constexpr int kFirstCopyY = 1080;
constexpr int kCutLineY = 7200;
constexpr int kSecondCopyY = 7920;

// One copy from its heading on (bold on, at the copy's top); the values at `value_x`, or
// right after their labels when it is 0.
void ComposeCopy(Surface& surface, const CompanyInfo& company, const ReceiptStyle& style,
                 const std::array<const char*, 5>& labels, const std::array<std::string, 5>& values,
                 int top, int value_x) {
  // The heading lines take whatever alignment the caller set before the call. The labels switch to
  // alignment 0 further down, so the caller must set the alignment again before each copy, as
  // ComposeReceipt does.
  surface.SurfaceBold(true);
  surface.SurfaceY(top);
  surface.SurfaceFontSize(style.name_points);
  surface.SurfaceParagraph(company.CompanyName);
  // The address line is always 10 points, whatever the style.
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(company.CompanyAddress + ", " + company.CompanyCityStateZip + "   " +
                           company.CompanyPhone);
  // The word "RECEIPT" is always 18 points, so it does not grow or shrink with the style.
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("RECEIPT");
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(style.body_points);
  // values and labels both hold five entries, so index i pairs the i-th label with the i-th value.
  for (std::size_t i = 0; i < values.size(); ++i) {
    // With an x given, the label is written, the pen jumps to that x and the value ends the line.
    // This keeps the values in one column even though the padded labels differ in printed width.
    if (value_x > 0) {
      surface.SurfaceText(labels[i]);
      surface.SurfaceX(value_x);
      surface.SurfaceParagraph(values[i]);
    } else {
      surface.SurfaceParagraph(std::string(labels[i]) + values[i]);
    }
  }
  // A blank paragraph leaves a gap before the signature line.
  surface.SurfaceParagraph(" ");
  surface.SurfaceParagraph("Received By _______________________   Date _______________");
}

void ComposeReceipt(Surface& surface, const CompanyInfo& company, const ReceiptStyle& style,
                    const std::array<std::string, 5>& values, const std::string& payer) {
  // The preview is switched off before StartDocument so that EndDocument sends the sheet to the
  // printer.
  surface.SurfacePreview(false);
  // An empty payer leaves the title as plain "Receipt", without a dangling " - ".
  surface.SurfaceTitle(payer.empty() ? "Receipt" : "Receipt - " + payer);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAlign(1);
  surface.SurfaceFontSize(8);
  ComposeCopy(surface, company, style, style.first_labels, values, kFirstCopyY,
              style.first_value_x);
  surface.SurfaceY(kCutLineY);
  // Alignment is set again because the first copy left it at 0 for its labels.
  surface.SurfaceAlign(1);
  surface.SurfaceFontSize(style.cut_points);
  surface.SurfaceParagraph(style.cut_line);
  surface.SurfaceFontSize(8);
  // The second copy passes x 0, so its values always run on after the short labels.
  ComposeCopy(surface, company, style, style.second_labels, values, kSecondCopyY, 0);
  surface.SurfaceAction(Surface::EndDocument);
}

// The cast to unsigned char keeps std::isspace defined for bytes above 127.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// A whole text that reads as an amount: an optional sign and "$", digits (thousands may be
// grouped with commas), an optional decimal part. The cleaned number goes to `number`.
bool ReadsAsAmount(std::string_view text, std::string* number) {
  // A sign may come before or after the "$", but only one is taken. For example, "-$12" and "$-12"
  // both give "-12", while "-$-12" is refused when the loop meets the second "-".
  text = TrimSpaces(text);
  std::string out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) out += text[i++];
  if (i < text.size() && text[i] == '$') ++i;
  if (out.empty() && i < text.size() && (text[i] == '-' || text[i] == '+')) out += text[i++];
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      out += c;
      digits = true;
    } else if (c == ',' && !point && digits) {
      continue;
    } else if (c == '.' && !point) {
      out += c;
      point = true;
    } else {
      return false;
    }
  }
  // At least one digit is needed, so "$", "-" and "." alone are refused, while "5." passes as
  // "5.". On refusal `number` is left untouched.
  if (!digits) return false;
  *number = out;
  return true;
}

// Enter moves on as Tab does. The receipt stores nothing, so a double quote may be typed.
class EnterAsTab : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Non-key events, and events on objects that are not widgets, go to the base filter. Keys other
  // than Return and Enter are left for the field to handle.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* field = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !field) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // An open drop-down takes Enter as its choice.
    auto* combo = qobject_cast<QComboBox*>(field);
    if (combo && combo->view() && combo->view()->isVisible()) return false;
    QWidget* window = field->window();
    // The focus chain is walked until it wraps back to the field. The first widget in the same
    // window that is shown, enabled, takes Tab focus and has no focus proxy gets the focus.
    // Widgets inside the field itself are skipped, such as an editable combo's own line edit.
    for (QWidget* next = field->nextInFocusChain(); next && next != field;
         next = next->nextInFocusChain()) {
      if (next->window() == window && next->isVisibleTo(window) && next->isEnabled() &&
          (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy() &&
          !field->isAncestorOf(next)) {
        next->setFocus(Qt::TabFocusReason);
        break;
      }
    }
    // Enter is swallowed even when no next field is found, so it never reaches the dialog. This
    // pairs with the buttons' autoDefault being off.
    return true;
  }
};

// Builds fifteen rows: one "<Month> Payment" for each of the twelve months, then Deposit, Late Fee
// and Repairs.
QStringList ForRows() {
  QStringList rows;
  for (int month = 1; month <= 12; ++month) rows << Q(MonthName(month) + " Payment");
  rows << QStringLiteral("Deposit") << QStringLiteral("Late Fee") << QStringLiteral("Repairs");
  return rows;
}

}  // namespace

std::string ReceiptAmountText(std::string_view amount_field) {
  std::string number;
  // Text that is not an amount, such as "see memo", is printed exactly as typed, spaces included.
  // An amount goes through its cleaned form, for example "$1,250.5" becomes "1250.5", before being
  // formatted.
  if (!ReadsAsAmount(amount_field, &number)) return std::string(amount_field);
  return FormatMoney(LeadingMoney(number), "$0.00");
}

std::string GeneralDateText(const QDateTime& moment) {
  const Date date = ToDate(moment.date());
  const QTime time = moment.time();
  // Only an exact midnight drops the time. 00:00:01 already prints the full "h:nn:ss AM/PM" form.
  if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) {
    return FormatDate(date, "m/d/yyyy");
  }
  return FormatDateTime(date, time.hour(), time.minute(), time.second(), "m/d/yyyy h:nn:ss AM/PM");
}

void ComposeTransactionReceipt(Surface& surface, const CompanyInfo& company,
                               const TransactionReceiptFields& fields) {
  // The third line joins payee and unit, as in "<payee>   Unit: 4B".
  ComposeReceipt(surface, company, kTransactionStyle,
                 {fields.date, ReceiptAmountText(fields.amount),
                  fields.payee + "   Unit: " + fields.unit, fields.category, fields.memo},
                 fields.payee);
}

void ComposeQuickReceipt(Surface& surface, const CompanyInfo& company,
                         const QuickReceiptFields& fields, std::string_view now_text) {
  // Unlike the transaction receipt, the quick receipt's amount is never printed as typed; it
  // always goes through LeadingMoney and the "$0.00" form.
  ComposeReceipt(surface, company, kQuickStyle,
                 {std::string(now_text), FormatMoney(LeadingMoney(fields.amount), "$0.00"),
                  fields.from, fields.for_what, fields.comment},
                 fields.from);
}

void PrintTransactionReceipt(AppContext& context, const TransactionReceiptFields& fields) {
  // busy lives until the receipt has been composed and handed on by EndDocument.
  Hourglass busy;
  ComposeTransactionReceipt(context.surface(), context.Company(), fields);
}

Receipt::Receipt(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Receipt"));
  setWindowTitle(QStringLiteral("Print Receipt"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  auto framed = [this](const char* caption, QWidget* field) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), this);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(field);
    return frame;
  };

  from_ = new QComboBox(this);
  from_->setObjectName(QStringLiteral("fromCombo"));
  // The field is editable, and NoInsert keeps typed payers out of the row list; nothing typed here
  // is stored.
  from_->setEditable(true);
  from_->setInsertPolicy(QComboBox::NoInsert);
  amount_ = new QLineEdit(this);
  amount_->setObjectName(QStringLiteral("amountEdit"));
  for_ = new QComboBox(this);
  for_->setObjectName(QStringLiteral("forCombo"));
  for_->setEditable(true);
  for_->setInsertPolicy(QComboBox::NoInsert);
  for_->addItems(ForRows());
  FitPopupToRows(for_);
  // The For field starts empty with no row chosen, even though its fifteen rows are loaded.
  for_->setCurrentIndex(-1);
  for_->setEditText(QString());
  comment_ = new QLineEdit(this);
  comment_->setObjectName(QStringLiteral("commentEdit"));

  auto* print = new QPushButton(QStringLiteral("&Print"), this);
  print->setObjectName(QStringLiteral("printButton"));
  // With autoDefault off on both buttons, Enter neither prints nor cancels; EnterAsTab moves focus
  // instead.
  print->setAutoDefault(false);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setAutoDefault(false);
  auto* note = new QLabel(
      QStringLiteral("This information is not retained but simply printed. You must enter a "
                     "transaction to record this data."),
      this);
  note->setObjectName(QStringLiteral("noteLabel"));
  note->setWordWrap(true);

  auto* fields = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(framed("From", from_));
  left->addWidget(framed("For", for_));
  auto* right = new QVBoxLayout;
  right->addWidget(framed("Amount Received", amount_));
  right->addWidget(framed("Comment", comment_));
  fields->addLayout(left, 3);
  fields->addLayout(right, 2);

  auto* commands = new QHBoxLayout;
  commands->addWidget(print);
  commands->addWidget(cancel);
  commands->addWidget(note, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(commands);

  // One filter object, owned by the dialog, serves all four fields.
  auto* enter = new EnterAsTab(this);
  for (QWidget* field : {static_cast<QWidget*>(from_), static_cast<QWidget*>(amount_),
                         static_cast<QWidget*>(for_), static_cast<QWidget*>(comment_)}) {
    field->installEventFilter(enter);
  }

  connect(print, &QPushButton::clicked, this, &Receipt::PrintReceipt);
  connect(cancel, &QPushButton::clicked, this, &Receipt::reject);

  setFixedSize(TwipsToPixels(6600), TwipsToPixels(3300));
  // The rows are loaded once here; Present loads them again each time the window is shown.
  LoadPayees();
}

void Receipt::LoadPayees() {
  // clear() would drop the typed text along with the rows, so the text is saved first and put back
  // after no row has been chosen.
  const QString typed = from_->currentText();
  from_->clear();
  // Each item read from Payee.Dat becomes one row, in the file's order.
  for (const std::string& payee : ReadAllItems(context_.Data().Resolve("Payee.Dat"))) {
    from_->addItem(Q(payee));
  }
  FitPopupToRows(from_);
  from_->setCurrentIndex(-1);
  from_->setEditText(typed);
}

void Receipt::Present() {
  LoadPayees();
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
}

QuickReceiptFields Receipt::Fields() const {
  // The order matches QuickReceiptFields: from, amount, for_what, comment.
  return {S(from_->currentText()), S(amount_->text()), S(for_->currentText()), S(comment_->text())};
}

void Receipt::PrintReceipt() {
  Hourglass busy;
  // The current time is taken at the moment Print is pressed, not when the window opened.
  ComposeQuickReceipt(context_.surface(), context_.Company(), Fields(),
                      GeneralDateText(context_.clock().Now()));
}

// Hiding instead of closing keeps the single window alive with its fields filled for the next
// OpenQuickReceipt.
void Receipt::reject() { hide(); }

// The window is looked up by the name "Receipt". It is created and registered only when none is
// found, and it is parented to the main window.
Receipt* OpenQuickReceipt(AppContext& context) {
  auto* window = context.Find<Receipt>("Receipt");
  if (!window) {
    window = new Receipt(context, context.MainWindow());
    context.RegisterWindow("Receipt", window);
  }
  window->Present();
  return window;
}

}  // namespace tenvora
