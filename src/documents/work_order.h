#pragma once

#include <QWidget>
#include <string>

#include "data/company.h"
#include "records/unit_history_window.h"

class QComboBox;

namespace tenvora {

class AppContext;
class Surface;

inline constexpr const char* kNoWorkHistory = "No previous work recorded.";
inline constexpr const char* kWorkUnitMissingMessage = "Please select a unit for this work.";
inline constexpr const char* kWorkDescriptionMissingMessage =
    "You must first enter a description of work to be done.";
inline constexpr const char* kWorkRecordedMessage = "Entry has been printed & recorded.";
inline constexpr const char* kWorkCopiedMessage =
    "Entire work history Text has been copied to the clipboard.";
inline constexpr const char* kWorkDashes = "--------------------------------";
inline constexpr const char* kCutLine =
    "-------------------------  Cut along this line -----------------------";
// Where the two copies of a work order start, and the cut line between them.
inline constexpr int kFirstCopyY = 1080;
inline constexpr int kCutLineY = 7200;
inline constexpr int kSecondCopyY = 7920;

// What a save adds to the unit's work history: an empty line, the date, the description
// (lines ended by CR LF) and the dash line, each ended by CR LF.
std::string WorkEntryText(const std::string& date, const std::string& description);

struct WorkOrderData {
  std::string date;
  std::string unit_id;
  std::string assignee;
  std::string description;  // lines ended by CR LF
};

// Two copies of the work order on one page with the cut line between them, from
// StartDocument up to (not including) EndDocument, with the preview off.
void ComposeWorkOrder(Surface& surface, const CompanyInfo& company, const WorkOrderData& order);

using WorkHistoryPrintData = UnitHistoryPrintData;

// The labelled lines above the history, ended by a line of 74 dashes.
std::string WorkHistoryHeader(const WorkHistoryPrintData& data);

// "Tenvora Work History": the header and the history under the company's name and address
// line, from StartDocument up to (not including) EndDocument, with the preview off.
void ComposeWorkHistory(Surface& surface, const CompanyInfo& company,
                        const WorkHistoryPrintData& data);

// The work order window: a work order for a unit, assigned to an employee, printed in two
// copies and kept in the unit's ".Wrk" file. "Cancel" only hides it (the fields keep their
// contents); the close box destroys it. Either shows the main window.
class WorkOrder : public UnitHistoryWindow {
  Q_OBJECT
 public:
  explicit WorkOrder(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Work Order" button: the window of the run (loaded on first use)
  // over the main window, which hides.
  static WorkOrder* Open(AppContext& context);

 public slots:
  void SaveAndPrint();
  void PrintHistory();
  void Cancel();

 private:
  QComboBox* assignee_combo_ = nullptr;
};

}  // namespace tenvora
