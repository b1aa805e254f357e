// The windows read in a dark colour scheme as in a light one, and show money, dates and
// transaction numbers whole in a large font.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bank/vaultix_main.h"
#include "data/file_store.h"
#include "data/record_file.h"
#include "data/register.h"
#include "data/unit_records.h"
#include "documents/frm_lease.h"
#include "records/frm_info.h"
#include "records/frm_units.h"
#include "reports/gen_form.h"
#include "reports/today_window.h"
#include "shell/commands.h"
#include "shell/config.h"
#include "shell_test_fixture.h"
#include "transactions/reg_view.h"
#include "transactions/register_model.h"
#include "transactions/trans_frm.h"

namespace tenvora {
namespace {

// A dark scheme as a desktop gives it to the Fusion style.
QPalette DarkPalette() {
  // Only the roles set here differ from a default palette; the three Disabled entries give grey
  // text for disabled controls.
  QPalette dark;
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x2a, 0x2a, 0x2a);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, Qt::white);
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::BrightText, Qt::red);
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
  dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
  dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::Shadow, Qt::black);
  dark.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
  dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
  return dark;
}

// Relative luminance of an sRGB colour: each channel is linearised, by plain division at or below
// 0.03928 and a 2.4 power curve above, then weighted with green counting most. White gives 1 and
// black 0.
double Luminance(const QColor& colour) {
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// Lighter luminance over darker, each offset by 0.05, so it runs from 1 for equal colours up to 21
// for white on black: (1 + 0.05) / (0 + 0.05).
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text and background roles the style draws a control's text with.
struct TextRoles {
  QPalette::ColorRole text;
  QPalette::ColorRole background;
};

// Returns true and fills roles for the control kinds listed; any other widget returns false and
// gets no contrast check. Order matters: check boxes and radio buttons are also QAbstractButtons,
// so they are caught first to use window roles, and an editable combo box is read like a line
// edit.
bool RolesOf(const QWidget* widget, TextRoles* roles) {
  if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
      qobject_cast<const QRadioButton*>(widget)) {
    *roles = {QPalette::WindowText, QPalette::Window};
  } else if (qobject_cast<const QLineEdit*>(widget) ||
             qobject_cast<const QAbstractItemView*>(widget)) {
    *roles = {QPalette::Text, QPalette::Base};
  } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    *roles = combo->isEditable() ? TextRoles{QPalette::Text, QPalette::Base}
                                 : TextRoles{QPalette::ButtonText, QPalette::Button};
  } else if (qobject_cast<const QAbstractButton*>(widget)) {
    *roles = {QPalette::ButtonText, QPalette::Button};
  } else {
    return false;
  }
  return true;
}

// A style sheet that names a colour fixes it whatever the scheme.
bool NamesAColour(const QString& sheet) {
  // Case-insensitive and compiled once; it matches colour properties, hex and rgb/hsl colours, and
  // a set of colour names as whole words, so a sheet that sets only fonts or margins passes.
  static const QRegularExpression colour(
      QStringLiteral("color|background|#[0-9a-f]{3,8}\\b|rgba?\\(|hsla?\\(|\\b(black|white|red|"
                     "green|blue|gr[ae]y|silver|maroon|navy|purple|yellow)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return sheet.contains(colour);
}

// Every fault of `window`'s visible widgets: a style sheet naming a colour, or enabled text
// that cannot be read on its own background (below 4.5:1).
QStringList Unreadable(QWidget* window) {
  QStringList faults;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // The window itself is prepended so its own style sheet and colours are checked too;
  // findChildren reaches every descendant, not just direct children.
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    // Visibility is judged relative to the window, so children of a window that is not on screen
    // are still checked.
    if (widget != window && !widget->isVisibleTo(window)) continue;
    const QString name = window->objectName() + "/" + widget->objectName() + " (" +
                         widget->metaObject()->className() + ")";
    if (NamesAColour(widget->styleSheet())) {
      faults << name + " has the style sheet " + widget->styleSheet();
    }
    // Rich text can colour itself with markup; a plain-text label, or one without a tag, is not
    // flagged even when its words name a colour.
    if (const auto* label = qobject_cast<QLabel*>(widget);
        label && label->textFormat() != Qt::PlainText && NamesAColour(label->text()) &&
        label->text().contains(QLatin1Char('<'))) {
      faults << name + " colours its text: " + label->text();
    }
    TextRoles roles;
    // Disabled widgets are exempt from the contrast rule, as are kinds RolesOf does not handle.
    if (!widget->isEnabled() || !RolesOf(widget, &roles)) continue;
    // A button with a picture only (the calendar's arrows) has no text to read.
    if (const auto* button = qobject_cast<QAbstractButton*>(widget);
        button && button->text().isEmpty()) {
      continue;
    }
    // Only the Active group is compared, the colours a focused window draws with.
    const QColor text = widget->palette().color(QPalette::Active, roles.text);
    QColor background = widget->palette().color(QPalette::Active, roles.background);
    // A flat tool button (the calendar's month and year) draws no background of its own: its
    // text stands on its parent's.
    if (const auto* tool = qobject_cast<QToolButton*>(widget);
        tool && tool->autoRaise() && tool->parentWidget()) {
      const QWidget* parent = tool->parentWidget();
      background = parent->palette().color(QPalette::Active, parent->backgroundRole());
    }
    const double contrast = Contrast(text, background);
    // For example, white text on a white field reads 1:1; anything below 4.5 is reported with its
    // ratio and both colour names.
    if (contrast < 4.5) {
      faults << name + QStringLiteral(" reads %1:1 (%2 on %3)")
                           .arg(contrast, 0, 'f', 2)
                           .arg(text.name(), background.name());
    }
  }
  return faults;
}

// Each test works on a data folder holding one unit, one tenant and one transaction, and opens the
// main window before the others.
class LooksTest : public ShellTest {
 protected:
  void SetUp() override {
    // Style, palette and font are application-wide, so they are saved here and restored in
    // TearDown; otherwise a scheme set by one test would carry into the next.
    saved_style_ = QApplication::style()->name();
    saved_palette_ = QApplication::palette();
    saved_font_ = QApplication::font();
    CreateDataFiles(context_.Data());
    UnitRecord unit;
    unit.UnitId = "A1";
    TenantRecord tenant;
    tenant.UnitId = "A1";
    tenant.RenterName = "Ann Lee";
    tenant.RentAmount = "500";
    // Overwrites the freshly created unit and tenant files with one record each, both in unit A1,
    // so the lists have rows to draw.
    tmp_.Write("RentUnit.Dat", EncodeRecord(unit.ToRecord()));
    tmp_.Write("RentInfo.Dat", EncodeRecord(tenant.ToRecord()));
    // A loss this year: the General Information balance shows in its warning colour.
    ASSERT_TRUE(StoreTransaction(context_.Data(), 1,
                                 {"Ace Plumbing", "E", "03/01/2001", Money::FromCents(123450),
                                  "Faucet", "Repairs"},
                                 "A1")
                    .ok);
  }

  void TearDown() override {
    QApplication::setStyle(saved_style_);
    QApplication::setPalette(saved_palette_);
    QApplication::setFont(saved_font_);
  }

  static void UseDarkScheme() {
    // Style comes before palette because setting an application style resets the palette, which
    // would undo the dark one.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
  }

  // The register window below takes main_ as its parent, so OpenMain must run before the functions
  // from Windows are called.
  void OpenMain() {
    main_ = std::make_unique<MainFrm>(context_);
    ConnectCommands(*main_, context_);
    main_->show();
  }

  // The windows to look at, each opened (and shown) by its function, by name.
  std::vector<std::pair<QString, std::function<QWidget*()>>> Windows() {
    // Nothing opens until a function is called, so each test decides whether windows open before
    // or after its palette change.
    return {
        {"main", [this] { return static_cast<QWidget*>(main_.get()); }},
        {"transactions", [this] { return static_cast<QWidget*>(TransFrm::Open(context_)); }},
        {"tenants", [this] { return static_cast<QWidget*>(FrmInfo::Open(context_)); }},
        {"units", [this] { return static_cast<QWidget*>(FrmUnits::Open(context_)); }},
        {"register",
         [this]() -> QWidget* {
           auto* view = new RegView(context_, main_.get());
           view->setAttribute(Qt::WA_DeleteOnClose);
           // A failed Load returns nullptr, which the dark-scheme test reports as a failure.
           if (!view->Load()) return nullptr;
           view->show();
           return view;
         }},
        {"general-information",
         [this]() -> QWidget* {
           GenForm* form = GenForm::Build(context_);
           form->show();
           return form;
         }},
        {"final-edit",
         [this]() -> QWidget* {
           // The letter uses CRLF line ends; the final-edit window is shared, so its address is
           // returned.
           ShowInFinalEdit(context_, "Dear Ann,\r\n\r\nThe rent is due.", "Letter");
           return &FinalEditWindow(context_);
         }},
        {"setup",
         [this]() -> QWidget* {
           auto* setup = new Config(context_);
           setup->setAttribute(Qt::WA_DeleteOnClose);
           setup->show();
           return setup;
         }},
        {"bank-deposits", [this] { return static_cast<QWidget*>(VaultixMain::Open(context_)); }},
        {"today", [this] { return static_cast<QWidget*>(OpenToday(context_)); }},
    };
  }

  QString saved_style_;
  QPalette saved_palette_;
  QFont saved_font_;
};

TEST_F(LooksTest, EveryWindowReadsUnderADarkScheme) {
  // Windows open after the dark scheme is set, so each starts with dark colours; processEvents
  // lets pending layout and polishing finish before the check.
  UseDarkScheme();
  OpenMain();
  for (auto& [name, open] : Windows()) {
    QWidget* window = open();
    ASSERT_NE(window, nullptr) << name.toStdString();
    QApplication::processEvents();
    const QStringList faults = Unreadable(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join("\n").toStdString();
  }
  // The application-wide style sheet must name no colour either.
  EXPECT_FALSE(NamesAColour(qApp->styleSheet())) << qApp->styleSheet().toStdString();
}

// Windows opened in a light scheme follow the desktop's switch to a dark one.
TEST_F(LooksTest, WindowsFollowASwitchToADarkScheme) {
  // The light scheme is the palette left from SetUp under Fusion; every window opens first, then
  // the palette changes beneath them.
  QApplication::setStyle(QStringLiteral("Fusion"));
  OpenMain();
  std::vector<std::pair<QString, QPointer<QWidget>>> opened;
  // QPointer turns null when its window is deleted, as when opening one window closes another.
  for (auto& [name, open] : Windows()) opened.emplace_back(name, open());
  QApplication::setPalette(DarkPalette());
  QApplication::processEvents();
  for (const auto& [name, window] : opened) {
    if (!window || !window->isVisible()) continue;  // a window that gave its place to another
    const QStringList faults = Unreadable(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join("\n").toStdString();
  }
}

// The width a line edit leaves for its text.
int TextRoom(QLineEdit* field) {
  // Rebuilds the frame option a line edit paints with and asks the style for its contents
  // rectangle. It then subtracts the fixed two-pixel margin on each side and any text margins set
  // on the field, so a 100-pixel contents rectangle with no text margins leaves 96.
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  option.lineWidth = field->hasFrame()
                         ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents =
      field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  const QMargins margins = field->textMargins();
  constexpr int kLineEditTextMargin = 2;  // QLineEdit's own, each side
  return contents.width() - 2 * kLineEditTextMargin - margins.left() - margins.right();
}

// In a 14-point font the register grid and the transaction window hold the largest amount,
// a date and a seven-place transaction number whole.
TEST_F(LooksTest, MoneyDatesAndNumbersAreWholeInALargeFont) {
  QFont large = QApplication::font();
  // Only the point size changes; the family stays as it was.
  large.setPointSize(14);
  QApplication::setFont(large);
  const QString amount = QStringLiteral("$1,000,000.00");
  const QString date = QStringLiteral("12/27/2026");
  const QString number = QStringLiteral("1000000");
  OpenMain();

  {
    // A million transactions, as a sparse file: the view reads only the count and the rows
    // it shows.
    constexpr int32_t kCount = 1000000;
    // resize_file extends Rent.Dat to a million records' worth of bytes without writing them, and
    // the index file gives that count as decimal text with CRLF.
    std::filesystem::resize_file(tmp_.Path() / "Rent.Dat",
                                 static_cast<std::uintmax_t>(kCount) * kTransactionRecordSize);
    tmp_.Write("Rent.IDX", std::to_string(kCount) + "\r\n");
    RegView view(context_, main_.get());
    ASSERT_TRUE(view.Load());
    QTableView* grid = view.Grid();
    const QFontMetrics metrics(grid->font());
    // Proves the grid really uses the 14-point font; with a smaller one the width checks would
    // pass without testing anything.
    ASSERT_EQ(metrics.height(), QFontMetrics(large).height());
    // Room a cell needs beyond its text: the focus frame margin plus one pixel, on each side.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (const auto& [column, text] :
         {std::pair{int(RegisterModel::kAmount), amount},
          std::pair{int(RegisterModel::kAmount), QStringLiteral("-$1,000,000.00")},
          std::pair{int(RegisterModel::kDate), date},
          std::pair{int(RegisterModel::kId), QStringLiteral(" ") + number}}) {
      // The amount column must fit both the largest amount and its negative form.
      EXPECT_LE(metrics.horizontalAdvance(text) + margins, grid->columnWidth(column))
          << column << " " << text.toStdString();
    }
  }

  // The register view was destroyed at the end of the block above, before this window opens.
  TransFrm* transactions = TransFrm::Open(context_);
  ASSERT_NE(transactions, nullptr);
  QApplication::processEvents();
  for (const auto& [field_name, text] :
       {std::pair{"amountEdit", amount}, std::pair{"dateEdit", date}}) {
    auto* field = transactions->findChild<QLineEdit*>(field_name);
    ASSERT_NE(field, nullptr) << field_name;
    // Measured against TextRoom rather than the field's width, because the frame and margins take
    // part of that width.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(text), TextRoom(field))
        << field_name << " is " << field->width() << " wide";
  }
  auto* id = transactions->findChild<QLabel*>("transactionIdLabel");
  ASSERT_NE(id, nullptr);
  // The label's margin is taken on both sides.
  EXPECT_LE(id->fontMetrics().horizontalAdvance(number) + 2 * id->margin(),
            id->contentsRect().width());
}

// With TENVORA_SHOT_DIR set, pictures of the windows in the light and the dark scheme, named
// after the scale (run with QT_SCALE_FACTOR=2 for 2x): <window>-<scheme>-<scale>x.png.
TEST_F(LooksTest, Screenshots) {
  const QByteArray folder = qgetenv("TENVORA_SHOT_DIR");
  // Ordinary runs skip this test and write no files.
  if (folder.isEmpty()) GTEST_SKIP() << "TENVORA_SHOT_DIR names no folder";
  QApplication::setStyle(QStringLiteral("Fusion"));
  OpenMain();
  // devicePixelRatio gives 1 at normal scale and 2 under QT_SCALE_FACTOR=2, so the dark main
  // window at 2x is saved as main-dark-2x.png.
  const QString scale = QString::number(qApp->devicePixelRatio());
  for (const bool dark : {false, true}) {
    // Light uses the palette saved before the test; it is set after Fusion because setting a style
    // resets the palette.
    QApplication::setPalette(dark ? DarkPalette() : saved_palette_);
    for (auto& [name, open] : Windows()) {
      QWidget* window = open();
      // A window that fails to open is skipped, not failed.
      if (!window) continue;
      // Each window is raised and given an event pass so it is laid out before grab renders it.
      window->raise();
      QApplication::processEvents();
      const QString file =
          QDir(QString::fromLocal8Bit(folder))
              .filePath(QStringLiteral("%1-%2-%3x.png").arg(name, dark ? "dark" : "light", scale));
      EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
  }
}

}  // namespace
}  // namespace tenvora
