/*
 * Builds the common controls and keeps their sizes and colours right for the current font, style
 * and palette. The FitFieldTo overloads and FitPopupToRows measure text in the widget's own font
 * and let the style add frames and buttons, only ever raising a minimum width. The colour helpers
 * compute sRGB relative luminance and contrast. SetApartField and SetReadableTextColour each
 * attach a PaletteFollower, a child of the widget, that computes the colour from the application
 * palette now and again after every palette change.
 */
#include "platform/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tenvora {

namespace {

// The inner room QLineEdit keeps beside its text (its horizontal margin on each side, plus
// the cursor's pixel at the end).
constexpr int kLineEditTextMargin = 2;

}  // namespace

QPushButton* NewButton(QWidget* parent, const char* text, const char* object_name) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(object_name));
  // With auto-default on, a focused button in a dialog would become the default button and take
  // Enter.
  button->setAutoDefault(false);
  return button;
}

QLabel* NewLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QLineEdit* NewLineEdit(QWidget* parent, const char* object_name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(object_name));
  return edit;
}

QLabel* NewWindowCaption(QWidget* parent, const QString& text, const char* object_name) {
  auto* caption = new QLabel(text, parent);
  caption->setObjectName(QString::fromUtf8(object_name));
  QFont big = caption->font();
  big.setPointSize(24);
  big.setBold(true);
  caption->setFont(big);
  // #800080 is about 9.4:1 against white, so a light window keeps it; against #202020 it is about
  // 1.7:1, so ReadableOn lightens it.
  SetReadableTextColour(caption, QColor(0x80, 0x00, 0x80));
  return caption;
}

void ShowFieldText(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setCursorPosition(0);
}

void ShowFieldText(QComboBox* field, const QString& text) {
  field->setEditText(text);
  if (QLineEdit* edit = field->lineEdit()) edit->setCursorPosition(0);
}

void FitFieldTo(QLineEdit* field, const QString& sample) {
  const QMargins text = field->textMargins();
  const QMargins contents = field->contentsMargins();
  // For a 70-pixel sample with no text or contents margins, this gives 70 + 4 + 1 = 75 pixels of
  // room, to which the style then adds its frame.
  const int inner = field->fontMetrics().horizontalAdvance(sample) + 2 * kLineEditTextMargin + 1 +
                    text.left() + text.right() + contents.left() + contents.right();
  QStyleOptionFrame option;
  option.initFrom(field);
  option.lineWidth = field->hasFrame()
                         ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QSize size = field->style()->sizeFromContents(
      QStyle::CT_LineEdit, &option, QSize(inner, field->fontMetrics().height()), field);
  // Any larger minimum already set is kept, so a later call with a shorter sample never shrinks
  // the field.
  field->setMinimumWidth(std::max(field->minimumWidth(), size.width()));
}

void FitFieldTo(QComboBox* field, const QString& sample) {
  QStyleOptionComboBox option;
  option.initFrom(field);
  option.editable = field->isEditable();
  option.frame = field->hasFrame();
  const int text = field->fontMetrics().horizontalAdvance(sample) + 2 * kLineEditTextMargin + 1;
  const QSize size = field->style()->sizeFromContents(
      QStyle::CT_ComboBox, &option, QSize(text, field->fontMetrics().height()), field);
  field->setMinimumWidth(std::max(field->minimumWidth(), size.width()));
}

void FitPopupToRows(QComboBox* combo) {
  QAbstractItemView* view = combo->view();
  int widest = 0;
  const QFontMetrics metrics(view->font());
  for (int row = 0; row < combo->count(); ++row) {
    widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(row)));
  }
  // Room for the rows' own padding and for the scroll bar a long list shows.
  const int padding = 4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
                      2 * view->frameWidth() + 16;
  // The scroll bar's width is reserved even when the list is short enough not to show one; an
  // empty list still gets the padding plus that width.
  const int scroll_bar = view->verticalScrollBar()->sizeHint().width();
  view->setMinimumWidth(widest + padding + scroll_bar);
}

namespace {

double Luminance(const QColor& colour) {
  auto channel = [](double value) {
    // Converts a 0–1 sRGB channel to linear light; the three weights that follow add up to 1, so
    // white gives 1 and black gives 0.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
         0.0722 * channel(rgb.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The result ranges from 1 (equal luminance) to 21: black on white is (1 + 0.05) / (0 + 0.05) =
  // 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Re-applies a colouring whenever the widget's palette changes (a new colour scheme): the
// colouring is worked out from the palette, so it has to follow it.
class PaletteFollower : public QObject {
 public:
  PaletteFollower(QWidget* widget, std::function<void(QWidget*)> apply)
      : QObject(widget), apply_(std::move(apply)) {
    widget->installEventFilter(this);
    Apply(widget);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ApplicationPaletteChange ||
        (event->type() == QEvent::PaletteChange && !applying_)) {
      Apply(static_cast<QWidget*>(watched));
    }
    return false;
  }

 private:
  void Apply(QWidget* widget) {
    applying_ = true;
    apply_(widget);
    applying_ = false;
  }

  std::function<void(QWidget*)> apply_;
  bool applying_ = false;
};

}  // namespace

QColor ReadableOn(const QColor& colour, const QColor& background) {
  constexpr double kReadable = 4.5;
  QColor result = colour.toHsl();
  const bool dark_background = Luminance(background) < 0.18;
  // The 0.18 threshold picks the direction. At most 40 steps of 8 in HSL lightness can cover the
  // whole 0–255 range (40 × 8 = 320), so the loop reaches full white or black; if even that is not
  // readable, the last colour reached is returned.
  for (int step = 0; step < 40 && Contrast(result, background) < kReadable; ++step) {
    const int lightness = result.lightness() + (dark_background ? 8 : -8);
    result.setHsl(result.hslHue(), result.hslSaturation(), std::clamp(lightness, 0, 255));
  }
  return result.toRgb();
}

QColor SetApartBase(const QPalette& palette, double toward_text) {
  const QColor base = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::Text);
  auto mix = [toward_text](int from, int to) {
    // Each channel is mixed separately and rounded: a white base and black text with 0.11 give 255
    // − 28.05 = 226.95, so 227, which is #E3E3E3.
    return static_cast<int>(std::lround(from + (to - from) * toward_text));
  };
  return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()),
                mix(base.blue(), text.blue()));
}

void SetApartField(QWidget* field, double toward_text) {
  new PaletteFollower(field, [toward_text](QWidget* widget) {
    QPalette palette = widget->palette();
    // Worked out from the scheme's own field colours, not from a tint set before.
    const QPalette scheme = QApplication::palette(widget);
    // Only the Base role is replaced; the widget's other palette roles are kept as they are.
    palette.setColor(QPalette::Base, SetApartBase(scheme, toward_text));
    widget->setPalette(palette);
  });
}

void SetReadableTextColour(QWidget* label, const QColor& colour) {
  new PaletteFollower(label, [colour](QWidget* widget) {
    QPalette palette = widget->palette();
    const QPalette scheme = QApplication::palette(widget);
    // The text is measured against the scheme's Window colour, the background a label sits on.
    palette.setColor(QPalette::WindowText, ReadableOn(colour, scheme.color(QPalette::Window)));
    widget->setPalette(palette);
  });
}

}  // namespace tenvora
