#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tenvora {

class Dialogs;

// The data files are Windows-1252: before a window saves, a value holding a character they
// cannot store is never replaced silently. The user is asked, with the characters and the
// words as they would be stored:
//   Some characters cannot be stored in Tenvora's files: Ł, ř. Save them as "Lukasz",
//   "Dvorák"?
// with "&Save" and "&Cancel".

// The question for `values`, or an empty text when every value can be stored as it is.
QString NearestLettersQuestion(const QStringList& values);

// `values` as they can be stored: unchanged when they all can; else, once the user says
// Save, with each such character put as its nearest letters; nothing when the user cancels.
std::optional<QStringList> AskToStoreNearestLetters(Dialogs& dialogs, QWidget* parent,
                                                    const QStringList& values);

// The same for every editable text field of `window` (line edits, editable drop-downs, text
// boxes): on Save the fields show what will be stored, and the window's save then reads
// them; on Cancel the first field holding such a character takes the focus and the answer
// is false, so the window saves nothing. Call it first thing in a save.
bool AskToStoreNearestLettersInFields(Dialogs& dialogs, QWidget* window);

}  // namespace tenvora
