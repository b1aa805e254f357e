#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tenvora {

// Small builders for the controls every window makes the same way.

// A button with its object name; Enter never presses it (Enter moves between fields).
QPushButton* NewButton(QWidget* parent, const char* text, const char* object_name);

// A caption, tied to the field its mnemonic jumps to when there is one.
QLabel* NewLabel(QWidget* parent, const char* text, QWidget* buddy = nullptr);

// A one-line field with its object name.
QLineEdit* NewLineEdit(QWidget* parent, const char* object_name);

enum class CaptionWeight { kNormal, kBold };

// The large purple caption some windows show (24 pt, #800080).
QLabel* NewWindowCaption(QWidget* parent, const QString& text, const char* object_name,
                         CaptionWeight weight = CaptionWeight::kNormal);

}  // namespace tenvora
