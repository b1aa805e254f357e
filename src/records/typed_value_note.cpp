/*
 * Puts a note under a line edit when the typed money text would count in reports as a different
 * number from the one it shows. TypedValueNote compares the two readings. The label from
 * NewTypedValueNote recomputes the note on every text change.
 */
#include "records/typed_value_note.h"

#include <QLabel>
#include <QLineEdit>

#include "common/format.h"
#include "common/number_text.h"
#include "common/typed_number.h"
#include "platform/qt_text.h"

namespace tenvora {
QString TypedValueNote(std::string_view text) {
  const std::optional<Money> shown = ParseTypedNumber(text);
  // Text that shows no number gets no note.
  if (!shown) return {};
  const Money counted = LeadingMoney(text);
  if (counted == *shown) return {};
  return QStringLiteral("Counts as %1 in reports. Type %2 without \"$\" or commas.")
      .arg(Q(FormatPlainNumber(counted)), Q(FormatPlainNumber(*shown)));
}

QLabel* NewTypedValueNote(QLineEdit* edit) {
  auto* note = new QLabel(edit->parentWidget());
  note->setObjectName(edit->objectName() + QStringLiteral("Note"));
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  QFont font = note->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  note->setFont(font);
  note->hide();
  auto update = [edit, note] {
    const QString text = TypedValueNote(S(edit->text()));
    note->setText(text);
    note->setVisible(!text.isEmpty());
  };
  QObject::connect(edit, &QLineEdit::textChanged, note, update);
  // Runs once immediately, so text already in the edit gets its note before any change.
  update();
  return note;
}

}  // namespace tenvora
