#pragma once

#include <QObject>

class QWidget;

namespace tenvora {

class Dialogs;

// What a data-entry window does with a typed double quote (which a record file cannot
// store) and with Enter.
enum class QuoteMode {
  kApostropheEnterAsTab,  // quote becomes an apostrophe after a message; Enter moves on
  kApostrophe,            // quote becomes an apostrophe after a message; Enter is typed
  kDropEnterAsTab,        // quote is dropped silently; Enter moves on
};

inline constexpr const char* kQuoteMessage =
    "The Quote Character is not allowed. Tenvora is changing it to an apostrophe (').";

// The key filter of one window. Install it once the window's fields exist; it watches
// every line edit, text box and editable drop-down inside the window. In a multi-line box
// Ctrl+Enter still starts a new line where Enter moves on.
class KeyFilter : public QObject {
  Q_OBJECT
 public:
  KeyFilter(QuoteMode mode, Dialogs& dialogs, QObject* parent);
  static KeyFilter* Install(QWidget* window, QuoteMode mode, Dialogs& dialogs);
  // Watches one more field (for fields created after Install).
  void Watch(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QuoteMode mode_;
  Dialogs& dialogs_;
};

}  // namespace tenvora
