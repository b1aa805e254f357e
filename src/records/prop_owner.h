#pragma once

#include <QStringList>
#include <QWidget>
#include <string>

#include "data/owner_records.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace tenvora {

class AppContext;

// Said by every window that lists the owners when PropOwn.dat cannot be read whole.
inline constexpr const char* kOwnerFileMessage = "Can not open propown.dat for input";
inline constexpr const char* kOwnersFullMessage =
    "Tenvora can keep at most 500 property owners. Delete an owner before adding a new one.";

// The row at which `name` joins a sorted list box that holds `rows`: after every row that
// does not sort after it, so a repeated name goes below its twin.
int SortedInsertRow(const QStringList& rows, const QString& name);

// The property owners window: the owners of PropOwn.dat in a sorted list, one owner's
// fields for editing. The load runs at construction; "&Main Menu" and the close box destroy
// it and show the main window.
class PropOwner : public QWidget {
  Q_OBJECT
 public:
  explicit PropOwner(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Property Owners" button: opens the window over the main window and
  // hides the main window.
  static PropOwner* Open(AppContext& context);

  // The owner as "&Save" would write it: the shown fields and the hidden ones.
  OwnerRecord WindowOwner() const;
  QStringList ListedOwners() const;

 public slots:
  // Shows the owner with that name (as choosing it in the list does).
  void SelectOwner(const QString& name);
  void SaveOwnerCommand();
  void NewOwner();
  void DeleteOwnerCommand();
  void BackToMainMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void Load();
  void ClearFields();
  void InsertName(const QString& name);
  void ReportWriteFailure(const std::string& error);

  AppContext& context_;
  // The fields the window keeps but does not show: Employer, Birthday, Company and
  // KnownFor of the owner last chosen (empty, and "Misc" or "Any", otherwise).
  OwnerRecord hidden_;

  QListWidget* owner_list_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* address_edit_ = nullptr;
  QLineEdit* city_edit_ = nullptr;
  QLineEdit* state_edit_ = nullptr;
  QLineEdit* zip_edit_ = nullptr;
  QLineEdit* phone_edit_ = nullptr;
  QPlainTextEdit* comments_edit_ = nullptr;
  QLineEdit* email_edit_ = nullptr;
};

}  // namespace tenvora
