/*
 * Checks texts against what the Windows-1252 data files can hold and, when something does not fit,
 * asks the user once before storing nearest-letter replacements. AskToStoreNearestLettersInFields
 * gathers a window's editable fields and reads their texts in that order. It passes them to
 * AskToStoreNearestLetters, which builds the question with NearestLettersQuestion and asks through
 * Dialogs. The answer list keeps the same indices, so each entry maps back to the field it came
 * from.
 */
#include "platform/storable_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/nearest_letters.h"
#include "platform/dialogs.h"

namespace tenvora {
namespace {

// At most this many words are shown; a long text (a whole document) ends the list with "…".
constexpr int kMostWordsShown = 8;

QString Nearest(const QString& value) {
  return QString::fromStdString(NearestCp1252Text(value.toStdString()));
}

bool Storable(const QString& value) { return CharactersOutsideCp1252(value.toStdString()).empty(); }

// A text field of a window, read and written through one pair of functions.
struct Field {
  QWidget* widget;
  std::function<QString()> text;
  std::function<void(const QString&)> set_text;
};

std::vector<Field> EditableFields(QWidget* window) {
  std::vector<Field> fields;
  // An editable drop-down's own line edit is a QLineEdit child, so it is gathered here;
  // QPlainTextEdit does not derive from QTextEdit, so no box is gathered twice.
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
    if (edit->isReadOnly()) continue;
    fields.push_back({edit, [edit] { return edit->text(); },
                      [edit](const QString& text) { edit->setText(text); }});
  }
  for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
    if (box->isReadOnly()) continue;
    fields.push_back({box, [box] { return box->toPlainText(); },
                      [box](const QString& text) { box->setPlainText(text); }});
  }
  for (QTextEdit* box : window->findChildren<QTextEdit*>()) {
    if (box->isReadOnly() || box->acceptRichText()) continue;  // rich text stores anything
    fields.push_back({box, [box] { return box->toPlainText(); },
                      [box](const QString& text) { box->setPlainText(text); }});
  }
  return fields;
}

}  // namespace

QString NearestLettersQuestion(const QStringList& values) {
  QStringList characters;
  QStringList words;
  bool more_words = false;
  static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
  for (const QString& value : values) {
    // Each unstorable character is listed once, in the order it is first met.
    for (const std::string& c : CharactersOutsideCp1252(value.toStdString())) {
      const QString character = QString::fromStdString(c);
      if (!characters.contains(character)) characters << character;
    }
    for (const QString& word : value.split(kSpaces, Qt::SkipEmptyParts)) {
      if (Storable(word)) continue;
      const QString shown = QLatin1Char('"') + Nearest(word) + QLatin1Char('"');
      // The repeat check comes before the cap, so a word already shown never adds the ellipsis;
      // ten distinct unstorable words show the first eight, then the ellipsis.
      if (words.contains(shown)) continue;
      if (words.size() == kMostWordsShown) {
        more_words = true;
        continue;
      }
      words << shown;
    }
  }
  // With no unstorable character, the question is the empty text that tells callers nothing needs
  // asking.
  if (characters.isEmpty()) return {};
  if (more_words) words << QStringLiteral("\u2026");
  return QStringLiteral("Some characters cannot be stored in Tenvora's files: ") +
         characters.join(QStringLiteral(", ")) + QStringLiteral(". Save them as ") +
         words.join(QStringLiteral(", ")) + QStringLiteral("?");
}

std::optional<QStringList> AskToStoreNearestLetters(Dialogs& dialogs, QWidget* parent,
                                                    const QStringList& values) {
  const QString question = NearestLettersQuestion(values);
  if (question.isEmpty()) return values;
  // Any answer but Save, closing the message box included, counts as cancel.
  if (dialogs.Message(parent, question, {}, MsgButtons::kSaveCancel, MsgIcon::kQuestion) !=
      MsgAnswer::kSave) {
    return std::nullopt;
  }
  QStringList stored;
  // A value is replaced whole by its nearest form only when it holds an unstorable character; the
  // other values pass unchanged.
  for (const QString& value : values) stored << (Storable(value) ? value : Nearest(value));
  return stored;
}

bool AskToStoreNearestLettersInFields(Dialogs& dialogs, QWidget* window) {
  std::vector<Field> fields = EditableFields(window);
  QStringList values;
  for (const Field& field : fields) values << field.text();
  const std::optional<QStringList> stored = AskToStoreNearestLetters(dialogs, window, values);
  if (!stored) {
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (!Storable(values[i])) {
        // Focus goes by gathering order (line edits, then plain-text boxes, then text edits), not
        // by the window's tab order.
        fields[i].widget->setFocus();
        break;
      }
    }
    return false;
  }
  for (qsizetype i = 0; i < values.size(); ++i) {
    // The indices line up because the values were read from the fields in the same order.
    if ((*stored)[i] != values[i]) fields[i].set_text((*stored)[i]);
  }
  return true;
}

}  // namespace tenvora
