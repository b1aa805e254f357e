#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <string>

#include "context/app_context.h"
#include "data/save_result.h"
#include "platform/placement.h"

class QComboBox;
class QFormLayout;
class QGroupBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace tenvora {

// What the record windows set up the same way: the window itself, how it opens, its tab
// order and Escape key, its lists and drop-downs, and how it tells of a failed write.

// A work window's object name (its registry name too), its title and its size in twips; it
// is destroyed when closed.
void SetUpWindow(QWidget* window, const char* object_name, const QString& title, int width_twips,
                 int height_twips);

// Registers a window made for this one use under its object name and shows it in place of
// the main window, which hides.
void ShowInPlaceOfMainWindow(AppContext& context, QWidget* window);

// The window of the run registered under `name`: made (placing itself) on first use, else
// placed over the main window again; shown and raised.
template <typename W>
W* ShowWindowOfRun(AppContext& context, const char* name) {
  W* window = context.Find<W>(name);
  if (!window) {
    window = new W(context);
    context.RegisterWindow(name, window);
  } else {
    PlaceOverMainWindow(window, context.MainWindow());
  }
  window->show();
  window->raise();
  return window;
}

// Tab moves through `widgets` in this order.
void SetTabChain(std::initializer_list<QWidget*> widgets);

// Escape clicks `button` (the window's way out).
void ClickOnEscape(QWidget* window, QPushButton* button);

// A read-only look: the widget's base on grey.
void SetGreyBase(QWidget* widget);

// The "Select a Unit" frame round a grey list of units named "unitList".
QGroupBox* NewUnitListFrame(QListWidget** list);

// A drop-down with its object name; an editable one never adds what is typed to its rows.
QComboBox* NewDropDown(const char* object_name, bool editable);

// The rows' texts, top to bottom.
QStringList ListTexts(const QListWidget* list);

// Calls `on_select` with the text of the first selected row whenever the selection changes
// and a row is selected.
void OnRowSelected(QListWidget* list, QObject* receiver,
                   std::function<void(const QString&)> on_select);

// Leaves no row selected or current, without a selection signal.
void ClearListSelection(QListWidget* list);

// A caption tied to its field, in a form.
void AddFormRow(QFormLayout* form, const char* caption, QWidget* field);

// Stored text breaks lines with CR LF; a multi-line box uses LF.
QString ToMultiLineBox(const std::string& stored);
std::string FromMultiLineBox(const QString& shown);

// "Tenvora could not write <file>: <error>" with the exclamation icon.
void ReportWriteFailure(AppContext& context, QWidget* window, const char* file,
                        const std::string& error);

// UnconfirmedSaveMessage with the exclamation icon when `warning` is set (a save that landed
// but whose folder could not be flushed); true when it said so.
bool ReportUnconfirmedSave(AppContext& context, QWidget* window, const std::string& warning);

// Tells of a save that did not go as planned: a failure as ReportWriteFailure does, a save
// that landed but could not be confirmed on disk as UnconfirmedSaveMessage (never as a
// failure: a retry would make the change twice). True when something was said, in which
// case the window says nothing more of this save.
bool ReportSaveTrouble(AppContext& context, QWidget* window, const char* file,
                       const SaveResult& result);

}  // namespace tenvora
