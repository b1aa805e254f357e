/*
 * Builds the work order window and the pages it prints. ComposeWorkOrder places two copies of one
 * order on a page by calling ComposeCopy at two fixed heights, with a cut line between them.
 * ComposeWorkHistory passes the labelled header followed by the stored history to
 * ComposeUnitHistory. SaveAndPrint checks the unit and the description, appends a WorkEntryText
 * entry to the unit's history file through AppendEntry, shows the updated history, and then
 * prints. PrintHistory prints whatever history the window holds. Both start a document on the
 * shared Surface and end it themselves with EndDocument.
 */
#include "documents/work_order.h"

#include <QComboBox>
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

// The settings the shared UnitHistoryWindow uses for this window: the work file extension, plus
// the names and messages it shows for work entries.
const UnitHistoryBook kWorkBook = {
    kWorkExtension,
    "work history",
    "Work Description:",
    "descriptionEdit",
    kNoWorkHistory,
    kWorkCopiedMessage,
    "Nothing was recorded or printed, so the stored history stays as it is.",
    "The work order was not recorded or printed.",
};

// Lays out one copy: a heading of company name, address line and title, then the labelled lines
// and the description. SurfaceText keeps the description's CR LF lines, and the blank paragraph
// leaves a gap before the signature line. Alignment, boldness and size are set again before each
// paragraph that needs a change.
void ComposeCopy(Surface& surface, const CompanyInfo& company, const WorkOrderData& order) {
  surface.SurfaceAlign(1);
  surface.SurfaceBold(true);
  surface.SurfaceFontSize(14);
  surface.SurfaceParagraph(company.CompanyName);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(CompanyAddressLine(company));
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("WORK ORDER");
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph("Date : " + order.date);
  surface.SurfaceParagraph("Unit : " + order.unit_id);
  surface.SurfaceParagraph("Assigned to : " + order.assignee);
  surface.SurfaceParagraph("Work to be done : ");
  surface.SurfaceText(order.description);
  surface.SurfaceParagraph(" ");
  surface.SurfaceParagraph("Completed By _______________________   Date _______________");
}

}  // namespace

// With date "D" and description "Fix tap" this gives "\r\nD\r\nFix tap\r\n" followed by the dash
// line and "\r\n". The leading CR LF leaves an empty line between this entry and the one before
// it.
std::string WorkEntryText(const std::string& date, const std::string& description) {
  std::string text(kCrLf);
  text += date;
  text += kCrLf;
  text += description;
  text += kCrLf;
  text += kWorkDashes;
  text += kCrLf;
  return text;
}

// The preview setting and the title are set before StartDocument. The copies start at heights 1080
// and 7920, and the cut line sits at 7200 between them. The caller must close the document with
// EndDocument.
void ComposeWorkOrder(Surface& surface, const CompanyInfo& company, const WorkOrderData& order) {
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Work Order - " + order.unit_id);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceY(kFirstCopyY);
  ComposeCopy(surface, company, order);
  surface.SurfaceY(kCutLineY);
  surface.SurfaceAlign(1);
  surface.SurfaceFontSize(10);
  surface.SurfaceParagraph(kCutLine);
  surface.SurfaceY(kSecondCopyY);
  ComposeCopy(surface, company, order);
}

// Uses UnitHistoryHeader with the property city/state/zip label and without the rent-due part.
std::string WorkHistoryHeader(const WorkHistoryPrintData& data) {
  return UnitHistoryHeader(data, "Property CSZ      : ", /*rent_due=*/false);
}

void ComposeWorkHistory(Surface& surface, const CompanyInfo& company,
                        const WorkHistoryPrintData& data) {
  ComposeUnitHistory(surface, company, "Tenvora Work History - " + data.unit_id,
                     "Tenvora Work History", WorkHistoryHeader(data) + data.history);
}

// The print button comes from UnitHistoryWindow. Only the assignee drop-down, Save and Cancel are
// added here.
WorkOrder::WorkOrder(AppContext& context, QWidget* parent)
    : UnitHistoryWindow(context, kWorkBook, "WorkOrder", parent) {
  assignee_combo_ = NewDropDown("assigneeCombo", true);
  auto* save = NewButton(this, "&Save && Print", "savePrintButton");
  auto* cancel = NewButton(this, "Cancel", "cancelButton");
  BuildPanel(assignee_combo_, "Assign To:", {save, cancel}, nullptr);
  connect(print_button_, &QPushButton::clicked, this, &WorkOrder::PrintHistory);
  connect(save, &QPushButton::clicked, this, &WorkOrder::SaveAndPrint);
  connect(cancel, &QPushButton::clicked, this, &WorkOrder::Cancel);

  LoadUnits();
  for (const std::string& name : ReadEmployees(context_.Data())) assignee_combo_->addItem(Q(name));
  // No employee is preselected: index -1 clears the choice, and the empty edit text clears
  // anything typed in the editable field.
  assignee_combo_->setCurrentIndex(-1);
  assignee_combo_->setEditText(QString());
}

// ShowWindowOfRun gives the one window of this run. The main window is hidden only after that
// window is shown.
WorkOrder* WorkOrder::Open(AppContext& context) {
  auto* window = ShowWindowOfRun<WorkOrder>(context, "WorkOrder");
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

void WorkOrder::SaveAndPrint() {
  // Stops before any checks when AskToStoreNearestLettersInFields declines.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  Dialogs& dialogs = context_.dialogs();
  const QString unit_id = unit_combo_->currentText();
  if (unit_id.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kWorkUnitMissingMessage));
    return;
  }
  const QString description = entry_edit_->toPlainText();
  if (description.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kWorkDescriptionMissingMessage));
    return;
  }
  WorkOrderData order;
  order.date = S(date_edit_->text());
  order.unit_id = S(unit_id);
  order.assignee = S(assignee_combo_->currentText());
  order.description = FromBoxText(description);

  // An empty result means the entry was not stored. The method then returns without showing the
  // history or printing.
  const std::optional<std::string> history =
      AppendEntry(unit_id, WorkEntryText(order.date, order.description));
  if (!history) return;
  // The history as stored, as if the unit had been chosen again; the description stays.
  ShowHistory(*history + "\r\n");
  {
    // The busy cursor is scoped to the printing only, so it is gone before the confirmation
    // message appears.
    Hourglass busy;
    Surface& surface = context_.surface();
    ComposeWorkOrder(surface, context_.Company(), order);
    // Closes the document that ComposeWorkOrder started.
    surface.SurfaceAction(Surface::EndDocument);
  }
  SayRecorded(kWorkRecordedMessage);
}

void WorkOrder::PrintHistory() {
  const QString unit_id = unit_combo_->currentText();
  // The header and the history must be of the same unit.
  if (!unit_id.isEmpty()) ShowUnit(unit_id);
  Hourglass busy;
  WorkHistoryPrintData data;
  data.unit_id = S(unit_id);
  // The tenant is looked up only for a chosen unit. With no unit, the page prints with an empty
  // unit id.
  if (!unit_id.isEmpty()) data.tenant = FindTenant(context_.Data(), data.unit_id);
  data.history = HistoryText();
  Surface& surface = context_.surface();
  ComposeWorkHistory(surface, context_.Company(), data);
  surface.SurfaceAction(Surface::EndDocument);
}

// Only hides the window, so its fields keep their contents for the next Open.
void WorkOrder::Cancel() {
  hide();
  context_.ShowMainWindow();
}

}  // namespace tenvora
