/*
 * Tests the printed receipts. These are the two-copy receipt for a stored transaction, the Print
 * Receipt window that prints the same layout from typed fields, and the helpers that format an
 * amount and a date with a time of day. Printed runs are reduced to text, size, boldness and
 * alignment. The expected sheet is built as a first copy, a cut line and a second copy; each copy
 * is a centred company heading, the body lines and a signature line. Positions are checked
 * separately through YOf. The fixture fixes the clock, creates the data files and sets the company
 * before each test.
 */
#include "transactions/receipt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "context/app_context.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// The two receipts use different cut lines, printed at 10 points on a transaction receipt and at
// 12 on the quick one.
const char kTransactionCut[] =
    "------------------------------------------Cut-along-this-line-----------------------------"
    "-----------";
const char kQuickCut[] =
    "------------------------------------------Cut-or-tear-along-this-line---------------------"
    "-------------------";

// The heading prints the name alone and joins the address, city and phone on the second line.
const CompanyInfo kCompany{"Oak Rentals", "12 Elm St", "Springfield, IL 62701", "555-0100"};

// One text run, reduced to what a receipt promises.
struct Item {
  std::string text;
  double size;
  bool bold;
  Align align;
  bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
  return out << '"' << item.text << "\" " << item.size << (item.bold ? " bold" : "")
             << (item.align == Align::kCentre ? " centred" : "");
}

// Takes the runs of every page in page order; both receipts fit on one page, so this reads the
// sheet top to bottom.
std::vector<Item> Items(const Document& document) {
  std::vector<Item> items;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) {
      items.push_back({run.text, run.size, run.bold, run.align});
    }
  }
  return items;
}

// The heading and body of one copy, as printed.
std::vector<Item> Copy(double name_points, double body_points,
                       const std::vector<std::string>& body) {
  // name_points is 14 for a transaction receipt and 18 for the quick one; in this helper the
  // address line is 10 points bold for both.
  std::vector<Item> items = {
      {"Oak Rentals", name_points, true, Align::kCentre},
      {"12 Elm St, Springfield, IL 62701   555-0100", 10, true, Align::kCentre},
      {"RECEIPT", 18, true, Align::kCentre},
  };
  for (const std::string& line : body) items.push_back({line, body_points, false, Align::kLeft});
  // The signature line closes each copy at body size.
  items.push_back({"Received By _______________________   Date _______________", body_points, false,
                   Align::kLeft});
  return items;
}

std::vector<Item> Sheet(const std::vector<Item>& first, const Item& cut,
                        const std::vector<Item>& second) {
  // The cut line is a single run between the two copies.
  std::vector<Item> items = first;
  items.push_back(cut);
  items.insert(items.end(), second.begin(), second.end());
  return items;
}

// The y of the first run with this text, after `from` runs.
int YOf(const Document& document, const std::string& text, std::size_t from = 0) {
  // Searches the first page only, and returns -1 when the text is not found.
  const auto& runs = document.pages.at(0).texts;
  for (std::size_t i = from; i < runs.size(); ++i) {
    // With from at 3, the first copy's "Oak Rentals" at run 0 is passed over, so the second copy's
    // heading is found.
    if (runs[i].text == text) return runs[i].y;
  }
  return -1;
}

class ReceiptTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so tmp_ already exists when its path is used for
  // the preferences file and the context.
  ReceiptTest()
      : clock_(QDateTime(QDate(2001, 3, 7), QTime(14, 5, 9))),
        preferences_(QString::fromStdString((tmp_ / "t.ini").string())),
        context_(DataDir(tmp_.Path()), dialogs_, clock_, printer_, preferences_) {
    // The data files are created before the company is set, so the test starts from fresh files
    // holding kCompany.
    CreateDataFiles(DataDir(tmp_.Path()));
    context_.Company() = kCompany;
  }

  testing::TempDataDir tmp_;
  ScriptedDialogs dialogs_;
  // Fixed at 7 March 2001, 14:05:09; the quick receipt prints this moment as its date.
  FixedClock clock_;
  CapturingPrinter printer_;
  Preferences preferences_;
  AppContext context_;
};

TEST_F(ReceiptTest, TransactionReceiptPrintsTwoCopiesWithTheirLabels) {
  PrintTransactionReceipt(context_, {.date = "03/07/2001",
                                     .amount = "450",
                                     .payee = "J. Doe",
                                     .unit = "12B",
                                     .category = "Rents Received",
                                     .memo = "March Payment"});

  // One print job holds both copies.
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& doc = printer_.Last();
  ASSERT_EQ(doc.pages.size(), 1u);
  // In the first copy each label and its value are separate runs, such as "Date Received   : "
  // followed by "03/07/2001". The second copy prints each pair as one line with a single space
  // before the colon.
  EXPECT_EQ(Items(doc),
            Sheet(Copy(14, 10,
                       {"Date Received   : ", "03/07/2001", "Amount Received : ", "$450.00",
                        "Received From   : ", "J. Doe   Unit: 12B", "For             : ",
                        "Rents Received", "Memo            : ", "March Payment"}),
                  {kTransactionCut, 10, false, Align::kCentre},
                  Copy(14, 10,
                       {"Date Received : 03/07/2001", "Amount Received : $450.00",
                        "Received From : J. Doe   Unit: 12B", "For : Rents Received",
                        "Memo : March Payment"})));

  // The heading starts at 1080, the cut line lies at 7200, and the second copy's heading sits 720
  // below it at 7920.
  EXPECT_EQ(YOf(doc, "Oak Rentals"), 1080);
  EXPECT_EQ(YOf(doc, kTransactionCut), 7200);
  EXPECT_EQ(YOf(doc, "Oak Rentals", 3), 7920);
  // The first copy's labels start at the left margin and its values line up in one column
  // clear of them; a blank line stands before "Received By".
  const auto& runs = doc.pages[0].texts;
  // Runs 0 to 2 are the heading, so the five label and value pairs occupy runs 3 to 12.
  for (std::size_t label = 3; label < 13; label += 2) {
    const TextRun& value = runs[label + 1];
    EXPECT_EQ(runs[label].x, 1440) << runs[label].text;
    // runs[4], the first value, sets the column that every later value shares.
    EXPECT_EQ(value.x, runs[4].x) << value.text;
    EXPECT_EQ(value.y, runs[label].y) << value.text;
    // Each label ends before its value starts, so the value column clears even the longest label.
    EXPECT_LT(runs[label].x + runs[label].width, value.x) << runs[label].text;
  }
  // The line spacing is taken from two consecutive labels. Run 13, "Received By", lies two lines
  // below the last label, which leaves one blank line.
  const int line = runs[5].y - runs[3].y;
  EXPECT_EQ(runs[13].y - runs[11].y, 2 * line);
  // The document title names the payee.
  EXPECT_EQ(doc.title, "Receipt - J. Doe");
}

TEST_F(ReceiptTest, QuickReceiptPrintsTheWindowsFieldsWithDateAndTime) {
  // The test owns this widget and deletes it at the end.
  auto* ghost = new QWidget;  // stands in for the main window
  context_.SetMainWindow(ghost);
  // One name is quoted and one is not. The combo lists both without quotes and in file order, not
  // sorted.
  tmp_.Write("Payee.Dat", "\"Zed Co\"\r\nAcme Plumbing\r\n");
  // Returns the window already shown.
  Receipt* window = OpenQuickReceipt(context_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Print Receipt");
  EXPECT_TRUE(window->isVisible());

  auto* from = window->findChild<QComboBox*>("fromCombo");
  auto* amount = window->findChild<QLineEdit*>("amountEdit");
  auto* for_what = window->findChild<QComboBox*>("forCombo");
  auto* comment = window->findChild<QLineEdit*>("commentEdit");
  ASSERT_TRUE(from && amount && for_what && comment);
  ASSERT_EQ(from->count(), 2);
  EXPECT_EQ(from->itemText(0), "Zed Co");  // file order
  EXPECT_EQ(from->itemText(1), "Acme Plumbing");
  QStringList purposes;
  for (int i = 0; i < for_what->count(); ++i) purposes << for_what->itemText(i);
  EXPECT_EQ(purposes,
            QStringList({"January Payment", "February Payment", "March Payment", "April Payment",
                         "May Payment", "June Payment", "July Payment", "August Payment",
                         "September Payment", "October Payment", "November Payment",
                         "December Payment", "Deposit", "Late Fee", "Repairs"}));
  EXPECT_EQ(window->findChild<QLabel*>("noteLabel")->text(),
            "This information is not retained but simply printed. You must enter a transaction "
            "to record this data.");

  // Enter moves through the fields in their order, as Tab does.
  QApplication::setActiveWindow(window);
  // Focus starts on the payee combo; each Return press should move it to the next field in the
  // list.
  from->setFocus();
  for (QWidget* next : {static_cast<QWidget*>(amount), static_cast<QWidget*>(for_what),
                        static_cast<QWidget*>(comment)}) {
    // Sent to whatever holds focus now, so each press carries on from where the last one left
    // focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    EXPECT_TRUE(next->hasFocus()) << next->objectName().toStdString();
  }

  // The amount field is left as it opened.
  from->setEditText("Acme Plumbing");
  for_what->setEditText("Repairs");
  comment->setText("Kitchen sink");
  window->findChild<QPushButton*>("printButton")->click();

  ASSERT_EQ(printer_.Printed().size(), 1u);
  // The date comes from the fixed clock. The amount field was never typed in, yet it prints as
  // $0.00. Both copies carry the same five one-line entries.
  const std::vector<std::string> body = {"Date Received : 3/7/2001 2:05:09 PM",
                                         "Amount Received : $0.00", "Received From : Acme Plumbing",
                                         "For : Repairs", "Memo : Kitchen sink"};
  EXPECT_EQ(Items(printer_.Last()),
            Sheet(Copy(18, 14, body), {kQuickCut, 12, false, Align::kCentre}, Copy(18, 14, body)));
  EXPECT_EQ(YOf(printer_.Last(), "Oak Rentals"), 1080);
  EXPECT_EQ(YOf(printer_.Last(), kQuickCut), 7200);
  EXPECT_EQ(YOf(printer_.Last(), "Oak Rentals", 3), 7920);

  // Printing leaves the window and its fields; cancelling hides it with them kept.
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(comment->text(), "Kitchen sink");
  // Cancel hides the window without destroying it.
  window->findChild<QPushButton*>("cancelButton")->click();
  EXPECT_FALSE(window->isVisible());
  // Opening again returns the same hidden window and shows it with what was typed.
  EXPECT_EQ(OpenQuickReceipt(context_), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(from->currentText(), "Acme Plumbing");
  EXPECT_EQ(comment->text(), "Kitchen sink");
  delete ghost;
}

TEST(ReceiptAmountTest, NumbersAreFormattedOtherTextKept) {
  // Numbers get a dollar sign and two decimals, with a minus placed before the sign. Surrounding
  // spaces, commas and a leading $ are dropped, and no grouping is added back. Anything that is
  // not wholly a number, even "12abc" or a lone ".", comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"450", "$450.00"},
      {"12.5", "$12.50"},
      {"-150", "-$150.00"},
      {"0.00", "$0.00"},
      {" 75.25 ", "$75.25"},
      {"1,200.50", "$1200.50"},
      {"$450", "$450.00"},
      {"1234.5", "$1234.50"},
      {"abc", "abc"},
      {"12abc", "12abc"},
      {"", ""},
      {".", "."},
  };
  for (const auto& [field, printed] : cases) {
    EXPECT_EQ(ReceiptAmountText(field), printed) << field;
  }
}

TEST(GeneralDateTest, DateWithTimeOfDay) {
  // Month, day and hour print without leading zeros, minutes and seconds with them. 12:00:01
  // counts as PM, and exact midnight prints the date alone.
  const std::pair<QDateTime, const char*> cases[] = {
      {QDateTime(QDate(2001, 3, 7), QTime(14, 5, 9)), "3/7/2001 2:05:09 PM"},
      {QDateTime(QDate(2001, 12, 25), QTime(9, 30, 0)), "12/25/2001 9:30:00 AM"},
      {QDateTime(QDate(2001, 3, 7), QTime(12, 0, 1)), "3/7/2001 12:00:01 PM"},
      {QDateTime(QDate(2001, 3, 7), QTime(0, 0, 0)), "3/7/2001"},
  };
  for (const auto& [moment, text] : cases) EXPECT_EQ(GeneralDateText(moment), text) << text;
}

}  // namespace
}  // namespace tenvora
