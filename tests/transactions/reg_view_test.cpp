/*
 * Tests RegView's grid, window layout and column widths, its handling of empty and long registers,
 * and the printed transaction listing. The fixture builds an AppContext over a temporary data
 * folder, scripted dialogs, a clock fixed on 2001-03-07, a capturing printer and preferences kept
 * in that folder, then creates empty data files. StoreSmallRegister fills three transactions and
 * voids the second. The listing tests go through ListingStart (the prompt's answer), ListingRows
 * (rows as table text) and ComposeRegisterListing, and compare what the printer captured.
 */
#include "transactions/reg_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <filesystem>

#include "common/format.h"
#include "context/app_context.h"
#include "data/file_store.h"
#include "data/register.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"
#include "transactions/printed_register.h"
#include "transactions/register_model.h"

namespace tenvora {
namespace {

// resize pads with blanks or cuts to width. The tests use it to mirror the stored fixed widths:
// date 20, payee and category 35, memo 50.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Argument order follows the record's fields: payee, type, date, amount, memo, category.
TransactionRecord Transaction(std::string payee, std::string type, std::string date, Money amount,
                              std::string memo, std::string category) {
  return {std::move(payee), std::move(type), std::move(date),
          amount,           std::move(memo), std::move(category)};
}

class RegViewTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and context_ is declared last, so the dialogs, clock,
  // printer and preferences it is given already exist. CreateDataFiles leaves a register with no
  // transactions, which the tests that store nothing rely on.
  RegViewTest()
      : clock_(QDate(2001, 3, 7)),
        preferences_(QString::fromStdString((tmp_ / "t.ini").string())),
        context_(DataDir(tmp_.Path()), dialogs_, clock_, printer_, preferences_) {
    CreateDataFiles(DataDir(tmp_.Path()));
  }

  const DataDir Dir() const { return DataDir(tmp_.Path()); }

  // 1: a rent of 1234.50; 2: a voided repair; 3: a refunded deposit of -150.
  void StoreSmallRegister() {
    ASSERT_TRUE(StoreTransaction(Dir(), 1,
                                 Transaction("J. Doe", "I", "03/07/2001", Money::FromCents(123450),
                                             "March Payment", "Rents Received"),
                                 "12B")
                    .ok);
    ASSERT_TRUE(StoreTransaction(Dir(), 2,
                                 Transaction("Sam Smith", "E", "3/8/2001", Money::FromCents(45000),
                                             "Faucet", "Repairs"),
                                 "")
                    .ok);
    // Voiding 2 prefixes its payee with "VOIDED : ", puts the old amount into the memo and shows
    // the amount as $0.00.
    ASSERT_TRUE(VoidTransaction(Dir(), 2).ok);
    // The unit "  7 " is stored with its blanks; the grid shows it trimmed to "7".
    ASSERT_TRUE(StoreTransaction(Dir(), 3,
                                 Transaction("Ann Lee", "D", "03-09-2001", Money::FromCents(-15000),
                                             "Deposit Refund", "Deposit"),
                                 "  7 ")
                    .ok);
  }

  testing::TempDataDir tmp_;
  ScriptedDialogs dialogs_;
  FixedClock clock_;
  CapturingPrinter printer_;
  Preferences preferences_;
  AppContext context_;
};

// The display text of every column of one row, in column order.
QStringList Row(const QAbstractItemModel& model, int row) {
  QStringList cells;
  for (int c = 0; c < model.columnCount(); ++c) cells << model.index(row, c).data().toString();
  return cells;
}

TEST_F(RegViewTest, GridShowsEveryTransactionAsStored) {
  StoreSmallRegister();
  RegView view(context_);
  ASSERT_TRUE(view.Load());
  const QAbstractItemModel& model = *view.Grid()->model();

  // Three rows and eight columns; the first column has an empty heading and empty cells.
  ASSERT_EQ(model.rowCount(), 3);
  ASSERT_EQ(model.columnCount(), 8);
  QStringList headings;
  for (int c = 0; c < 8; ++c) headings << model.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headings,
            QStringList({"", "ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"}));

  // Date, payee, category and memo keep their blank padding; the unit is trimmed.
  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  // IDs carry one leading blank, and amounts show a dollar sign with a minus before it.
  EXPECT_EQ(Row(model, 0),
            QStringList({"", " 1", q(Pad("03/07/2001", 20)), q(Pad("J. Doe", 35)), "$1234.50",
                         "12B", q(Pad("Rents Received", 35)), q(Pad("March Payment", 50))}));
  EXPECT_EQ(
      Row(model, 1),
      QStringList({"", " 2", q(Pad("3/8/2001", 20)), q(Pad("VOIDED : Sam Smith", 35)), "$0.00", "",
                   q(Pad("Repairs", 35)), q(Pad("Faucet - VOIDED : $450.00", 50))}));
  EXPECT_EQ(Row(model, 2),
            QStringList({"", " 3", q(Pad("03-09-2001", 20)), q(Pad("Ann Lee", 35)), "-$150.00", "7",
                         q(Pad("Deposit", 35)), q(Pad("Deposit Refund", 50))}));

  // Amounts are left-aligned, and cells are not editable.
  EXPECT_EQ(model.index(0, RegisterModel::kAmount).data(Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
  EXPECT_TRUE(dialogs_.Log().empty());
}

TEST_F(RegViewTest, WindowHasItsCaptionMenuAndColumnWidths) {
  StoreSmallRegister();
  QWidget main;
  main.setGeometry(40, 50, 700, 420);
  context_.SetMainWindow(&main);
  // The view takes the main window's size and position and opens modal.
  RegView view(context_, &main);
  ASSERT_TRUE(view.Load());

  EXPECT_EQ(view.windowTitle(), "Tenvora Register");
  EXPECT_TRUE(view.isModal());
  EXPECT_EQ(view.size(), main.size());
  EXPECT_EQ(view.pos(), main.pos());

  auto* bar = view.findChild<QMenuBar*>("menuBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  EXPECT_EQ(bar->actions()[1]->text(), "&Edit");
  auto items = [&](int menu) {
    QStringList texts;
    for (QAction* a : bar->actions()[menu]->menu()->actions()) {
      texts << (a->isSeparator() ? QString("-") : a->text());
    }
    return texts;
  };
  EXPECT_EQ(items(0), QStringList({"&Print", "&Export to CSV...", "-", "&Close"}));
  EXPECT_EQ(items(1), QStringList({"&Find...", "Find &Next", "Find &Previous", "-",
                                   "&Go to Transaction Number..."}));

  // Twips at 15 to the pixel; the fixed first column is a pixel wide. The date and amount
  // columns widen, when the font needs it, to hold a date and the largest amount whole.
  int widths[] = {1, 47, 80, 133, 67, 67, 133, 133};
  // Each of these two widths is the larger of the fixed width and the pixels the current font
  // needs for the widest text.
  widths[RegisterModel::kDate] =
      std::max(80, view.CellPixels(QString::fromUtf8(kWidestRegisterDate)));
  widths[RegisterModel::kAmount] =
      std::max(67, view.CellPixels(QString::fromUtf8(kWidestRegisterAmount)));
  for (int c = 0; c < 8; ++c) EXPECT_EQ(view.Grid()->columnWidth(c), widths[c]) << c;
  EXPECT_TRUE(view.Grid()->verticalHeader()->isHidden());
}

// A cut 100000 reads as 10000, another transaction: the ID column takes its width from the
// font and the largest number. (The records are a sparse file: only the count is read.)
TEST_F(RegViewTest, IdColumnHoldsTheLargestNumberWhole) {
  // resize_file makes Rent.Dat the length of count records without writing them. Rent.IDX holds
  // the count followed by CRLF.
  for (const int32_t count : {100000, 1000000}) {
    std::filesystem::resize_file(tmp_.Path() / "Rent.Dat",
                                 static_cast<std::uintmax_t>(count) * kTransactionRecordSize);
    tmp_.Write("Rent.IDX", std::to_string(count) + "\r\n");
    RegView view(context_);
    ASSERT_TRUE(view.Load());
    // The last ID is a blank followed by its digits, for example " 100000".
    const QString last = view.Model()->CellText(count, RegisterModel::kId);
    EXPECT_EQ(last, QStringLiteral(" ") + QString::number(count));
    const int width = view.Grid()->columnWidth(RegisterModel::kId);
    const int margin = view.Grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const QFontMetrics metrics(view.Grid()->font());
    // Whatever its digits: every number of as many places fits between the margins.
    for (const QChar digit : QStringLiteral("0123456789")) {
      // Each digit repeated to the last ID's length checks the width against the widest digit
      // glyph of the font, with a margin on both sides.
      const QString text = QStringLiteral(" ") + QString(last.size() - 1, digit);
      EXPECT_GE(width, metrics.horizontalAdvance(text) + 2 * margin) << count << " " << text.data();
    }
    EXPECT_EQ(width, view.IdColumnPixels(count));
    // Past 100000 the font-derived width is wider than the column's fixed twip width.
    EXPECT_GT(width, TwipsToPixels(RegisterModel::ColumnTwips(RegisterModel::kId)));
  }
}

TEST_F(RegViewTest, GridFollowsTheWindowSize) {
  StoreSmallRegister();
  RegView view(context_);
  ASSERT_TRUE(view.Load());
  view.show();
  for (QSize size : {QSize(900, 600), QSize(500, 300)}) {
    view.resize(size);
    QApplication::processEvents();
    const QRect grid = view.Grid()->geometry();
    // The grid spans the window less six pixels, reaches down to within 60 pixels of the window's
    // height and stays inside it, at both a larger and a smaller size.
    EXPECT_EQ(grid.width(), size.width() - 6) << size.width();
    EXPECT_GT(grid.height(), size.height() - 60) << size.height();
    EXPECT_LE(grid.bottom(), size.height());
  }
}

TEST_F(RegViewTest, EmptyRegisterIsToldAndNotShown) {
  RegView view(context_);
  // An empty register gives one OK message titled "Tenvora"; Load returns false and the view stays
  // hidden.
  EXPECT_FALSE(view.Load());
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(dialogs_.Log()[0].text, "No Transactions have been recorded.");
  EXPECT_EQ(dialogs_.Log()[0].title, "Tenvora");
  EXPECT_EQ(dialogs_.Log()[0].buttons, MsgButtons::kOk);
  EXPECT_FALSE(view.isVisible());
}

// A register longer than the blocks the model keeps: rows read in any order, again after
// their block was dropped, show the records as stored; records whose links were lost show no
// unit, and a count beyond the records stops at the last whole record.
TEST_F(RegViewTest, LongRegisterRowsReadInAnyOrder) {
  constexpr int32_t kStored = 2600;
  std::string rent;
  std::string links;
  for (int32_t n = 1; n <= kStored; ++n) {
    const std::string number = std::to_string(n);
    rent += EncodeTransactionRecord(Transaction("Payee " + number, "I", "5/" + number,
                                                Money::FromCents(n), "Memo " + number, "Cat"));
    links += EncodeUnitLinkRecord("U" + number);
  }
  // The links of 2599 and 2600 lost; the count runs two past the records.
  tmp_.Write("Rent.Dat", rent);
  // Each link record is 35 bytes, so cutting 70 bytes drops the links of 2599 and 2600, and those
  // rows show a blank unit.
  tmp_.Write("UnitLink.Dat", links.substr(0, links.size() - 2 * 35));
  // The count is two past the stored records, and the model stops at the 2600 whole records.
  ASSERT_TRUE(WriteTransactionCount(Dir(), kStored + 2).ok);

  RegView view(context_);
  ASSERT_TRUE(view.Load());
  const QAbstractItemModel& model = *view.Grid()->model();
  ASSERT_EQ(model.rowCount(), kStored);
  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  auto stored = [&](int32_t n) {
    const std::string number = std::to_string(n);
    return QStringList({"", " " + q(number), q(Pad("5/" + number, 20)),
                        q(Pad("Payee " + number, 35)), q(FormatMoney(Money::FromCents(n), "$0.00")),
                        q(n < 2599 ? "U" + number : ""), q(Pad("Cat", 35)),
                        q(Pad("Memo " + number, 50))});
  };
  // The order jumps back and forth and comes back to 1 after many other rows, so rows are read
  // again after their data may have been dropped.
  for (int32_t n :
       {1, 2598, 257, 256, 1300, 600, 900, 1200, 1500, 1800, 2100, 2400, 1, 2599, 258, 2600}) {
    EXPECT_EQ(Row(model, n - 1), stored(n)) << n;
  }
}

TEST(ListingStartTest, AnswerGivesTheFirstNumber) {
  // Blank, non-numeric, zero and negative answers start at 1. Blanks are trimmed and "2.6" rounds
  // to 3. Leading digits are used ("12abc" gives 12), and too large a value stops at INT32_MAX.
  EXPECT_EQ(ListingStart(std::nullopt), std::nullopt);  // cancelled: nothing printed
  const std::pair<const char*, int32_t> cases[] = {
      {"1", 1},  {"2", 2},   {"", 1},    {"abc", 1},    {"0", 1},
      {"-4", 1}, {" 7 ", 7}, {"2.6", 3}, {"12abc", 12}, {"1e12", INT32_MAX},
  };
  for (const auto& [answer, start] : cases) {
    EXPECT_EQ(ListingStart(std::string(answer)), start) << answer;
  }
}

TEST_F(RegViewTest, ListingRowsRunFromTheStartNumber) {
  StoreSmallRegister();
  ASSERT_TRUE(StoreTransaction(Dir(), 4,
                               Transaction("Bar | Grill", "E", "3/10/2001", Money::FromCents(999),
                                           "Lunch; tip", "Meals"),
                               "")
                  .ok);
  const RegisterSnapshot snapshot = ReadRegister(Dir());
  // Rows run from the start number. Fields are split by '|' and each row ends with ';', with no
  // unit field. A '|' in the text becomes '/' and a ';' becomes ','. A start past the count gives
  // an empty string.
  EXPECT_EQ(ListingRows(snapshot, 2),
            " 2|3/8/2001|VOIDED : Sam Smith|$0.00|Repairs|Faucet - VOIDED : $450.00;"
            " 3|03-09-2001|Ann Lee|-$150.00|Deposit|Deposit Refund;"
            " 4|3/10/2001|Bar / Grill|$9.99|Meals|Lunch, tip;");
  EXPECT_TRUE(
      ListingRows(snapshot, 1)
          .starts_with(" 1|03/07/2001|J. Doe|$1234.50|Rents Received|March Payment; 2|3/8/2001|"));
  EXPECT_EQ(ListingRows(snapshot, 5), "");
}

// The text runs of a document, page by page, as "text" strings.
std::vector<std::string> Texts(const Document& document) {
  std::vector<std::string> texts;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) texts.push_back(run.text);
  }
  return texts;
}

TEST_F(RegViewTest, PrintCommandAsksAndPrintsTheTail) {
  StoreSmallRegister();
  RegView view(context_);
  ASSERT_TRUE(view.Load());

  // A cancelled prompt prints nothing; the prompt offers "1" as its answer.
  dialogs_.PushPrompt(std::nullopt);  // cancelled
  view.PrintRegister();
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(dialogs_.Log()[0].kind, "prompt");
  EXPECT_EQ(dialogs_.Log()[0].text, "Start with Transaction Number :");
  EXPECT_EQ(dialogs_.Log()[0].title, "Tenvora");
  EXPECT_EQ(dialogs_.Log()[0].default_text, "1");
  EXPECT_TRUE(printer_.Printed().empty());

  dialogs_.PushPrompt(QString("3"));
  view.PrintRegister();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& doc = printer_.Last();
  EXPECT_EQ(doc.title, "Tenvora Transaction Listing");
  // Start 3 prints the headings and then only transaction 3.
  EXPECT_EQ(Texts(doc), (std::vector<std::string>{
                            "Tenvora Transaction Listing", "Date : 03/07/2001", "Transaction",
                            "Date", "Payee", "Amount", "Category", "Memo", " 3", "03-09-2001",
                            "Ann Lee", "-$150.00", "Deposit", "Deposit Refund"}));
  const std::vector<TextRun>& runs = doc.pages[0].texts;
  // The title sits at 720 twips, centred, in size 24, and the date line is size 12.
  EXPECT_EQ(runs[0].y, 720);
  EXPECT_EQ(runs[0].size, 24);
  EXPECT_EQ(runs[0].align, Align::kCentre);
  EXPECT_EQ(runs[1].size, 12);
  // The table is bold throughout, in its columns from the left margin.
  const int lefts[] = {1440, 2640, 3840, 6340, 7340, 9340};
  for (int c = 0; c < 6; ++c) {
    // runs 2 to 7 are the headings and 8 to 13 are transaction 3's cells; each column shares its
    // left edge.
    for (const TextRun& run : {runs[2 + c], runs[8 + c]}) {
      EXPECT_TRUE(run.bold) << run.text;
      EXPECT_EQ(run.size, 10) << run.text;
      EXPECT_EQ(run.x, lefts[c]) << run.text;
    }
  }
  EXPECT_GT(runs[8].y, runs[2].y);
}

// The printed register is laid out a piece of the register at a time; over several pages,
// with pieces of any size and any start, it is the document one table of all the rows gives.
TEST_F(RegViewTest, ListingReadInPiecesIsOneTableOverItsPages) {
  constexpr int32_t kCount = 130;
  std::string rent;
  for (int32_t n = 1; n <= kCount; ++n) {
    const std::string number = std::to_string(n);
    // Every ninth memo is long enough to wrap in its column, so rows differ in height.
    rent += EncodeTransactionRecord(Transaction(
        "Payee " + number, "I", "3/" + std::to_string(n % 28 + 1) + "/2001", Money::FromCents(n),
        n % 9 ? "Memo " + number : "A memo long enough to wrap in its column " + number, "Cat"));
  }
  tmp_.Write("Rent.Dat", rent);
  ASSERT_TRUE(WriteTransactionCount(Dir(), kCount).ok);
  const RegisterSnapshot whole = ReadRegister(Dir());
  const Date today{2001, 3, 7};

  for (int32_t start : {1, 60, 129}) {
    // The document as one table of every row from `start` on.
    Surface& surface = context_.surface();
    surface.SurfacePreview(false);
    surface.SurfaceAction(Surface::StartDocument);
    surface.SurfaceAlign(1);
    surface.SurfaceFontSize(8);
    surface.SurfaceBold(true);
    surface.SurfaceY(720);
    surface.SurfaceFontSize(24);
    surface.SurfaceParagraph("Tenvora Transaction Listing");
    surface.SurfaceFontSize(12);
    surface.SurfaceParagraph("Date : 03/07/2001");
    surface.SurfaceAlign(0);
    surface.SurfaceParagraph("");
    surface.SurfaceFontSize(10);
    surface.SurfaceBold(true);
    surface.SurfaceTable(std::string(kListingWidths) +
                         "Transaction|Date|Payee|Amount|Category|Memo;");
    surface.SurfaceAreaRight(surface.SurfaceAreaLeft() + kListingWidth);
    surface.SurfaceAreaTop(surface.SurfaceY());
    surface.SurfaceTable(std::string(kListingWidths) + ListingRows(whole, start));
    surface.SurfaceParagraph("");
    surface.SurfaceAction(Surface::EndDocument);
    const Document expected = printer_.Last();
    if (start == 1) {
      // At least three pages at start 1 make sure page breaks are part of the comparison.
      ASSERT_GE(expected.pages.size(), 3u);
    }

    for (int32_t piece : {1, 7, 64, 2048}) {
      ComposeRegisterListing(surface, Dir(), start, today, piece);
      const Document& document = printer_.Last();
      ASSERT_EQ(document.pages.size(), expected.pages.size()) << start << " " << piece;
      for (std::size_t page = 0; page < document.pages.size(); ++page) {
        EXPECT_EQ(document.pages[page].texts, expected.pages[page].texts)
            << start << " " << piece << " page " << page;
      }
    }
  }
}

TEST_F(RegViewTest, StartPastTheEndPrintsTheHeadingsOnly) {
  StoreSmallRegister();
  // Start 9 is past the three transactions, so only the title, date and headings print.
  dialogs_.PushPrompt(QString("9"));
  RegView view(context_);
  ASSERT_TRUE(view.Load());
  view.PrintRegister();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  EXPECT_EQ(
      Texts(printer_.Last()),
      (std::vector<std::string>{"Tenvora Transaction Listing", "Date : 03/07/2001", "Transaction",
                                "Date", "Payee", "Amount", "Category", "Memo"}));
}

}  // namespace
}  // namespace tenvora
