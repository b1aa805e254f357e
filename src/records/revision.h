#pragma once

#include <QWidget>
#include <string>

#include "data/company.h"
#include "records/unit_history_window.h"

namespace tenvora {

class AppContext;
class Surface;

inline constexpr const char* kNoLogHistory = "No previous history recorded.";
inline constexpr const char* kLogEntryMissingMessage = "You must first enter a log entry.";
inline constexpr const char* kLogUnitMissingMessage = "You must first select a unit.";
inline constexpr const char* kLogRecordedMessage = "Entry has been recorded.";
inline constexpr const char* kLogCopiedMessage =
    "Entire Log History Text has been copied to the clipboard.";
inline constexpr const char* kLogDashes = "--------------------------------";

// What a save adds to the unit's log: the date, the entry (lines ended by CR LF) and the
// dash line, each ended by CR LF.
std::string LogEntryText(const std::string& date, const std::string& entry);

// The printed log: the unit's address, renter and lease (empty when no tenant record has
// the unit) above its history.
using LogPrintData = UnitHistoryPrintData;

// The labelled lines above the history, ended by a line of 74 dashes.
std::string LogPrintHeader(const LogPrintData& data);

// "Tenvora Log Book" under the company's name and address line, then the header and the
// history as running text in "Courier New"; from StartDocument up to (not including) EndDocument,
// with the preview off.
void ComposeLogPrint(Surface& surface, const CompanyInfo& company, const LogPrintData& data);

// The logbook: dated entries per unit, kept in the unit's ".Log" file. The load runs at
// construction; "&Cancel" and the close box destroy it and show the main window.
class Revision : public UnitHistoryWindow {
  Q_OBJECT
 public:
  explicit Revision(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Logbook" button: over the main window, which hides.
  static Revision* Open(AppContext& context);

 public slots:
  void SaveEntry();
  void PrintLog();
  void Cancel();
};

}  // namespace tenvora
