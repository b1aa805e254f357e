#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "data/company.h"
#include "data/unit_history.h"
#include "data/unit_records.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tenvora {

class AppContext;
class Surface;

// A unit's printed history: the unit's address, renter and lease (empty when no tenant
// record has the unit) above the history.
struct UnitHistoryPrintData {
  std::string unit_id;
  std::optional<TenantRecord> tenant;  // the unit's first tenant record, if any
  std::string history;                 // lines ended by CR LF
};

// The labelled lines above a printed history, each ended by CR LF, then a line of 74 dashes:
// the unit, the address, `city_label` with the city, the renter's name and phone, the
// lease's start and end, and with `rent_due` the day the rent is due.
std::string UnitHistoryHeader(const UnitHistoryPrintData& data, std::string_view city_label,
                              bool rent_due);

// The company's address, city and phone on one line, under its name.
std::string CompanyAddressLine(const CompanyInfo& company);

// A printed history: `heading` under the company's name and address line, then `body` as
// running text (in `body_font` when one is named), from StartDocument up to (not including)
// EndDocument, with the preview off.
void ComposeUnitHistory(Surface& surface, const CompanyInfo& company, const std::string& title,
                        const std::string& heading, const std::string& body,
                        const char* body_font = nullptr);

// What tells one book of the units (the logbook, the work history) from the other in the
// window they share.
struct UnitHistoryBook {
  std::string_view extension;     // of the unit's file
  const char* name;               // in the messages: "log", "work history"
  const char* entry_caption;      // the entry box's frame
  const char* entry_object_name;  // the entry box
  const char* no_history;         // shown for a unit with nothing recorded
  const char* copied_message;
  const char* not_saved;    // how an unreadable file left a save
  const char* not_written;  // how a failed write left a save
};

// The window of a unit's book: the date, the unit (and what a book adds beside it) over the
// entry box and its "C&lear" button, the book's buttons below; on the right the chosen unit's
// history, read-only on grey, with "&Copy" and "&Print". A book derives from it, adds its
// controls, calls BuildPanel and LoadUnits, and handles its save, print and cancel. Enter in
// the date box does nothing; the close box destroys the window and shows the main window.
class UnitHistoryWindow : public QWidget {
  Q_OBJECT
 public:
  // The history box's text with CR LF line ends.
  std::string HistoryText() const;

 public slots:
  // Choosing a unit: today's date, the unit's history in the history box.
  void ChooseUnit(const QString& unit_id);
  void CopyHistory();

 protected:
  UnitHistoryWindow(AppContext& context, const UnitHistoryBook& book, const char* object_name,
                    QWidget* parent);

  // Lays the window out. `beside_unit` (with its frame's caption) shares the top row with the
  // unit, three parts to its two; `buttons` stand under the entry box, then `caption`. The tab
  // order runs date, unit, `beside_unit`, entry, Clear, Copy, Print, `buttons`; Escape clicks
  // the last of `buttons`.
  void BuildPanel(QWidget* beside_unit, const char* beside_caption,
                  std::initializer_list<QPushButton*> buttons, QWidget* caption);
  // Places the window over the main window and fills in the units (none chosen) and today.
  void LoadUnits();

  // Adds `entry` to the unit's stored history, read again first whatever the history box
  // shows: a typed unit's history has not been loaded, and a file never loses entries. The
  // unit's history as stored now; nothing (after saying why) when it could not be written or
  // no unit has that id.
  std::optional<std::string> AppendEntry(const QString& unit_id, const std::string& entry);
  // After an entry was added: `recorded`, or, when the folder could not be flushed, that it
  // was saved but not confirmed (never a failure: a retry would add the entry twice).
  void SayRecorded(const char* recorded);
  // Stored text breaks lines with CR LF; the boxes use LF.
  static std::string FromBoxText(const QString& shown);
  // Shows a history held with CR LF line ends.
  void ShowHistory(const std::string& stored);
  // Chooses `unit_id` again unless its history is the one shown.
  void ShowUnit(const QString& unit_id);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  AppContext& context_;
  const UnitHistoryBook& book_;
  // The unit whose history the history box shows (none after opening).
  std::optional<QString> loaded_unit_;

  QLineEdit* date_edit_ = nullptr;
  QComboBox* unit_combo_ = nullptr;
  QPlainTextEdit* entry_edit_ = nullptr;
  QPlainTextEdit* history_edit_ = nullptr;
  QPushButton* clear_button_ = nullptr;
  QPushButton* copy_button_ = nullptr;
  QPushButton* print_button_ = nullptr;

 private:
  // Says why the unit's history cannot be read or written; false when it can.
  bool ReportHistoryProblem(HistoryState state, const QString& unit_id, const std::string& error);

  // The warning of the last entry added (empty when it was confirmed on disk).
  std::string save_warning_;
};

}  // namespace tenvora
