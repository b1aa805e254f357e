/*
 * Helpers the record windows share: setting up and showing a window, tab order and the Escape key,
 * lists and drop-downs, line breaks between stored and shown text, and messages about writes.
 * ReportSaveTrouble and ReportUnconfirmedSave return whether they showed anything, so a caller can
 * avoid telling of one save twice.
 */
#include "records/window_parts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"

namespace tenvora {

void SetUpWindow(QWidget* window, const char* object_name, const QString& title, int width_twips,
                 int height_twips) {
  window->setObjectName(QString::fromUtf8(object_name));
  // Closing destroys the window, so a window hidden instead of closed keeps its state.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  window->resize(TwipsToPixels(width_twips), TwipsToPixels(height_twips));
}

void ShowInPlaceOfMainWindow(AppContext& context, QWidget* window) {
  // Registered before it is shown; the main window hides only when there is one.
  context.RegisterWindow(window->objectName().toStdString(), window);
  window->show();
  if (QWidget* main = context.MainWindow()) main->hide();
}

void SetTabChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    // Consecutive pairs are linked: {a, b, c} sets a→b and b→c. One widget or none sets nothing.
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void ClickOnEscape(QWidget* window, QPushButton* button) {
  // The shortcut is a child of the window, so it lives and acts with it. click() runs the button's
  // own clicked handlers.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, button, &QPushButton::click);
}

void SetGreyBase(QWidget* widget) { SetApartField(widget, 0.25); }

// The frame has no parent until the caller places it; its layout parents the list.
QGroupBox* NewUnitListFrame(QListWidget** list) {
  auto* frame = new QGroupBox(QStringLiteral("Select a Unit"));
  frame->setObjectName(QStringLiteral("selectUnitFrame"));
  *list = new QListWidget;
  (*list)->setObjectName(QStringLiteral("unitList"));
  SetGreyBase(*list);
  (new QVBoxLayout(frame))->addWidget(*list);
  return frame;
}

QComboBox* NewDropDown(const char* object_name, bool editable) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromUtf8(object_name));
  combo->setEditable(editable);
  // What is typed stays text only and never becomes a row.
  if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

QStringList ListTexts(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

void OnRowSelected(QListWidget* list, QObject* receiver,
                   std::function<void(const QString&)> on_select) {
  QObject::connect(list, &QListWidget::itemSelectionChanged, receiver,
                   [list, on_select = std::move(on_select)] {
                     const QList<QListWidgetItem*> selected = list->selectedItems();
                     // The signal also fires when the selection is cleared; that case is passed
                     // over.
                     if (!selected.isEmpty()) on_select(selected.first()->text());
                   });
}

void ClearListSelection(QListWidget* list) {
  {
    // Blocking signals keeps OnRowSelected handlers from firing. The repaint comes after the block
    // ends.
    const QSignalBlocker block(list);
    list->clearSelection();
    list->setCurrentRow(-1);
  }
  list->viewport()->update();
}

void AddFormRow(QFormLayout* form, const char* caption, QWidget* field) {
  form->addRow(NewLabel(nullptr, caption, field), field);
}

QString ToMultiLineBox(const std::string& stored) {
  QString text = Q(stored);
  // For example, "a\r\nb" is shown as "a\nb", and FromMultiLineBox turns it back.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string FromMultiLineBox(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return S(text);
}

void ReportWriteFailure(AppContext& context, QWidget* window, const char* file,
                        const std::string& error) {
  context.dialogs().Message(
      window,
      QStringLiteral("Tenvora could not write %1: %2").arg(QString::fromUtf8(file), Q(error)), {},
      MsgButtons::kOk, MsgIcon::kExclamation);
}

bool ReportSaveTrouble(AppContext& context, QWidget* window, const char* file,
                       const SaveResult& result) {
  // A failure is told as a failed write and never as an unconfirmed one.
  if (!result) {
    ReportWriteFailure(context, window, file, result.error);
    return true;
  }
  return ReportUnconfirmedSave(context, window, result.warning);
}

bool ReportUnconfirmedSave(AppContext& context, QWidget* window, const std::string& warning) {
  // An empty warning means the save was confirmed, so nothing is shown.
  if (warning.empty()) return false;
  context.dialogs().Message(window, Q(UnconfirmedSaveMessage(warning)), {}, MsgButtons::kOk,
                            MsgIcon::kExclamation);
  return true;
}

}  // namespace tenvora
