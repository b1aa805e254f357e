#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/owner_records.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace tenvora {

class AppContext;

inline constexpr const char* kPhoneBookFileMessage = "Can not open phone book data file.";
inline constexpr const char* kPhoneBookFullMessage =
    "Tenvora can keep at most 500 entries in the phone book. Delete an entry before adding a "
    "new one.";

// The phone book: the landlord's private contacts (Crewlist.dat), all of them or those known
// for one trade. Choosing a name shows the first entry of that name, the one "&Save"
// replaces. The load runs at construction; "&Cancel" and the close box destroy it and show
// the main window.
class PhoneList : public QWidget {
  Q_OBJECT
 public:
  explicit PhoneList(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Phonebook" button: centred on the screen; the main window hides.
  static PhoneList* Open(AppContext& context);

  // The entry as "&Save" would write it: the shown fields and the hidden ones.
  ContactRecord WindowContact() const;
  QStringList ListedNames() const;

 public slots:
  // Shows the first entry of that name (as choosing it in the list does).
  void SelectName(const QString& name);
  // Lists the names of the filter row ("All" or a trade).
  void Filter(const QString& row);
  void SaveEntry();
  void NewEntry();
  void DeleteEntry();
  void Cancel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void Load();
  void ClearFields();
  void ShowNames(const std::vector<std::string>& names);

  AppContext& context_;
  // Employer and Birthday of the entry last chosen: kept, not shown.
  ContactRecord hidden_;

  QComboBox* filter_combo_ = nullptr;
  QListWidget* name_list_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* company_edit_ = nullptr;
  QLineEdit* address_edit_ = nullptr;
  QLineEdit* city_edit_ = nullptr;
  QLineEdit* state_edit_ = nullptr;
  QLineEdit* zip_edit_ = nullptr;
  QLineEdit* phone_edit_ = nullptr;
  QLineEdit* email_edit_ = nullptr;
  QComboBox* known_for_combo_ = nullptr;
  QPlainTextEdit* comments_edit_ = nullptr;
};

}  // namespace tenvora
