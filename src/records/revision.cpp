/*
 * Builds the unit log book window on the shared unit history window and composes its printout. A
 * saved entry is the date, a CRLF, the entry text, a CRLF, the dash line and a final CRLF;
 * AppendEntry adds it to the unit's stored history and returns the new whole history. SaveEntry
 * checks the entry and the unit before it writes. PrintLog first reshows the chosen unit, then
 * composes the header and the history on the surface and ends the document.
 */
#include "records/revision.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string_view>

#include "context/app_context.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/window_parts.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Gives the shared history window the log file extension and this book's field name, object name
// and messages.
const UnitHistoryBook kLogBook = {
    kLogExtension,
    "log",
    "Comments",
    "entryEdit",
    kNoLogHistory,
    kLogCopiedMessage,
    "Nothing was saved, so the stored log stays as it is.",
    "The entry was not recorded.",
};

}  // namespace

// With date D and entry E the result is "D\r\nE\r\n", then the dash line, then "\r\n", so every
// entry in the history ends with a line break.
std::string LogEntryText(const std::string& date, const std::string& entry) {
  std::string text = date;
  text += kCrLf;
  text += entry;
  text += kCrLf;
  text += kLogDashes;
  text += kCrLf;
  return text;
}

std::string LogPrintHeader(const LogPrintData& data) {
  // rent_due true asks the shared header for its rent-due line.
  return UnitHistoryHeader(data, "Property City     : ", /*rent_due=*/true);
}

void ComposeLogPrint(Surface& surface, const CompanyInfo& company, const LogPrintData& data) {
  // The labels are padded to line up their colons: a fixed-pitch face keeps them so.
  ComposeUnitHistory(surface, company, "Tenvora Log Book - " + data.unit_id, "Tenvora Log Book",
                     LogPrintHeader(data) + data.history, "Courier New");
}

Revision::Revision(AppContext& context, QWidget* parent)
    : UnitHistoryWindow(context, kLogBook, "Revision", parent) {
  auto* save = NewButton(this, "&Save", "saveButton");
  auto* cancel = NewButton(this, "&Cancel", "cancelButton");
  BuildPanel(nullptr, nullptr, {save, cancel},
             NewWindowCaption(this, QStringLiteral("Logbook"), "titleLabel"));
  connect(print_button_, &QPushButton::clicked, this, &Revision::PrintLog);
  connect(save, &QPushButton::clicked, this, &Revision::SaveEntry);
  connect(cancel, &QPushButton::clicked, this, &Revision::Cancel);
  LoadUnits();
}

Revision* Revision::Open(AppContext& context) {
  auto* window = new Revision(context);
  ShowInPlaceOfMainWindow(context, window);
  return window;
}

void Revision::SaveEntry() {
  // Returns at once, before any other check, if that question is not answered so that the fields
  // may be stored.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  Dialogs& dialogs = context_.dialogs();
  const QString entry = entry_edit_->toPlainText();
  // The entry is checked before the unit, so an empty form shows the missing-entry message first.
  if (entry.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kLogEntryMissingMessage));
    return;
  }
  const QString unit_id = unit_combo_->currentText();
  if (unit_id.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kLogUnitMissingMessage));
    return;
  }
  const std::optional<std::string> history =
      AppendEntry(unit_id, LogEntryText(S(date_edit_->text()), FromBoxText(entry)));
  // When nothing comes back, the entry stays in the box so it can be saved again.
  if (!history) return;
  // Cleared only after the append has returned the new history.
  entry_edit_->clear();
  ShowHistory(*history);
  SayRecorded(kLogRecordedMessage);
}

void Revision::PrintLog() {
  const QString unit_id = unit_combo_->currentText();
  if (unit_id.isEmpty()) {
    context_.dialogs().Message(this, QString::fromUtf8(kLogUnitMissingMessage));
    return;
  }
  // The header and the history must be of the same unit.
  ShowUnit(unit_id);
  Hourglass busy;
  LogPrintData data;
  data.unit_id = S(unit_id);
  data.tenant = FindTenant(context_.Data(), data.unit_id);
  data.history = HistoryText();
  Surface& surface = context_.surface();
  ComposeLogPrint(surface, context_.Company(), data);
  // Ends the document only after the whole log has been composed on the surface.
  surface.SurfaceAction(Surface::EndDocument);
}

// close() sends the same close event as the close box.
void Revision::Cancel() { close(); }

}  // namespace tenvora
