/*
 * Gives a data-entry window its own handling of the double-quote key and of Enter. Install creates
 * one filter owned by the window and hooks it onto each text, drop-down and spin-box child that
 * exists at that moment. eventFilter then sees every key press of those widgets before they do. A
 * quote is either swallowed or swapped for an apostrophe after a message, depending on the mode.
 * Outside kApostrophe mode, Enter moves focus the way Tab would, through MoveFocusOn.
 */
#include "platform/key_filter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/dialogs.h"

#include <QAbstractItemView>

namespace tenvora {

namespace {

// Climbs while the parent names the current widget as its focus proxy, so the search starts from
// the outer control. It then takes the first widget in the focus chain that qualifies, and stops
// when the chain wraps back to the start. When nothing qualifies, the focus stays where it was.
void MoveFocusOn(QWidget* from) {
  // The focus proxy's owner is what Tab leaves from (an editable drop-down, a spin box).
  QWidget* current = from;
  while (current->parentWidget() && current->parentWidget()->focusProxy() == current) {
    current = current->parentWidget();
  }
  QWidget* window = current->window();
  for (QWidget* next = current->nextInFocusChain(); next && next != current;
       next = next->nextInFocusChain()) {
    // Skipping widgets that have a focus proxy, and children of the starting control, keeps focus
    // from landing inside the control it is leaving, such as a spin box's own line edit.
    if (next->window() == window && next->isVisibleTo(window) && next->isEnabled() &&
        (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy() &&
        !current->isAncestorOf(next)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace

KeyFilter::KeyFilter(QuoteMode mode, Dialogs& dialogs, QObject* parent)
    : QObject(parent), mode_(mode), dialogs_(dialogs) {}

KeyFilter* KeyFilter::Install(QWidget* window, QuoteMode mode, Dialogs& dialogs) {
  // The filter is parented to the window, so it is deleted with it; fields created after this call
  // need Watch.
  auto* filter = new KeyFilter(mode, dialogs, window);
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(child) || qobject_cast<QTextEdit*>(child) ||
        qobject_cast<QPlainTextEdit*>(child) || qobject_cast<QComboBox*>(child) ||
        qobject_cast<QAbstractSpinBox*>(child)) {
      filter->Watch(child);
    }
  }
  return filter;
}

void KeyFilter::Watch(QWidget* field) { field->installEventFilter(this); }

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Returning true consumes the key. The replacement apostrophe is sent straight to the field and
  // passes this filter again, but its text is neither a quote nor Enter, so it falls through to
  // the base class and reaches the field.
  if (key->text() == QStringLiteral("\"")) {
    if (mode_ == QuoteMode::kDropEnterAsTab) return true;
    dialogs_.Message(widget ? widget->window() : nullptr, QString::fromUtf8(kQuoteMessage));
    if (widget) {
      QKeyEvent apostrophe(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier,
                           QStringLiteral("'"));
      QApplication::sendEvent(widget, &apostrophe);
    }
    return true;
  }
  bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (enter && mode_ != QuoteMode::kApostrophe && widget) {
    bool multi_line = qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
    if (multi_line && (key->modifiers() & Qt::ControlModifier)) {
      QKeyEvent plain(QEvent::KeyPress, key->key(), Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(widget, &plain);
      return true;
    }
    // An open drop-down takes Enter as its choice.
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo && combo->view() && combo->view()->isVisible()) return false;
    MoveFocusOn(widget);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tenvora
