#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QComboBox;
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

// The large purple caption of the work windows (24 pt, bold, #800080 on a light window, a
// lighter purple on a dark one): one style in every window.
QLabel* NewWindowCaption(QWidget* parent, const QString& text, const char* object_name);

// Puts a stored value into a field showing the start of its text: a text longer than the
// field would otherwise show its end ("ecember Payment").
void ShowFieldText(QLineEdit* field, const QString& text);
void ShowFieldText(QComboBox* field, const QString& text);

// What the fields usually hold, at their longest, to size them by.
inline constexpr const char* kAmountSample = "$12,500.00";
inline constexpr const char* kDateSample = "12/31/2025";
inline constexpr const char* kPhoneSample = "(555) 555-0123";

// Makes a field at least wide enough to show `sample` whole in its own font (an amount such
// as "$12,500.00", a date, a phone number), frame and drop-down button included.
void FitFieldTo(QLineEdit* field, const QString& sample);
void FitFieldTo(QComboBox* field, const QString& sample);

// Lets a drop-down's list open at least as wide as its longest row; call it again whenever
// the rows are replaced.
void FitPopupToRows(QComboBox* combo);

// Colours from the palette in use, so that a window reads in a dark colour scheme as in a
// light one.
//
// `colour` as the window's design has it when it can be read on `background` (a contrast of
// at least 4.5:1); else the same hue made lighter on a dark background or darker on a light
// one until it can. Keeps the classic dark red and purple on a light window.
QColor ReadableOn(const QColor& colour, const QColor& background);
// The background of a field set apart from the others (a read-only or company field): the
// field's own background moved `toward_text` (0 … 1) of the way to its text colour. On a white
// field with black text 0.25 gives the classic #C0C0C0, 0.11 a light #E3E3E3; on a dark field
// it gives a lighter grey that its light text still reads on.
QColor SetApartBase(const QPalette& palette, double toward_text);
// Gives `field` that background, and keeps it when the palette changes.
void SetApartField(QWidget* field, double toward_text);
// Colours `label`'s text `colour` made readable on its window's background, and keeps it so
// when the palette changes (a switch between light and dark schemes).
void SetReadableTextColour(QWidget* label, const QColor& colour);

}  // namespace tenvora
