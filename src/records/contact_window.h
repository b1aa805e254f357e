#pragma once

#include <QStringList>
#include <QWidget>
#include <string_view>

#include "data/owner_records.h"

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tenvora {

class AppContext;

// The row at which `name` joins a sorted list box that holds `rows`: after every row that
// does not sort after it, so a repeated name goes below its twin.
int SortedInsertRow(const QStringList& rows, const QString& name);

// What the owners window and the phone book have in common: the people of one contact file
// (data/contact_file.h) in a sorted list, one person's fields for editing, and "&Save",
// "&New", "&Delete" and a way back to the main window. Choosing a name shows the first person
// of that name, the one "&Save" replaces; the fields a window does not show are kept from
// the person last chosen. Closing destroys the window and shows the main window.
class ContactWindow : public QWidget {
  Q_OBJECT
 public:
  // What sets one contact window apart from the other.
  struct Kind {
    const char* object_name;         // the window's (and its registry) name
    std::string_view file;           // the contact file, as data/contact_file.h names it
    const char* unreadable_message;  // said at load when the file cannot be read whole
    const char* full_message;        // said when a new person would pass the limit
  };

  // The person as "&Save" would write it: the shown fields and the hidden ones.
  ContactRecord WindowContact() const;
  QStringList ListedNames() const;

 public slots:
  // Shows the first person of that name (as choosing it in the list does).
  void SelectName(const QString& name);
  void SaveEntry();
  void NewEntry();
  void DeleteEntry();

 protected:
  ContactWindow(AppContext& context, const Kind& kind, QWidget* parent);

  // Makes the list (named `list_name`), the shared fields and the four buttons; the way back
  // is captioned `back_caption`, named `back_name` and clicked by Escape.
  void BuildSharedParts(const char* list_name, const char* back_caption, const char* back_name);
  // The window's caption above `form`, the buttons on the right; the caller puts the list
  // side in front of the returned layout.
  QHBoxLayout* ArrangeWindow(const QString& caption, QFormLayout* form);
  // Once the window is built: a double quote is dropped without a word and Enter moves on;
  // the list is filled and the name field takes the focus.
  void StartUp();
  // Lists `names` sorted as a list box sorts, without a selection signal.
  void ShowNames(const std::vector<std::string>& names);

  // The fields only one kind of window shows: put a chosen person in them, read them into
  // the person to save, and empty them.
  virtual void ShowMoreFields(const ContactRecord& /*contact*/) {}
  virtual void ReadMoreFields(ContactRecord& /*contact*/) const {}
  virtual void ClearMoreFields() {}

  void closeEvent(QCloseEvent* event) override;

  AppContext& context_;
  const Kind kind_;
  // The fields the window keeps but does not show, of the person last chosen; KnownFor is
  // "Misc" on opening and "Any" after New, Save or Delete.
  ContactRecord hidden_;

  QListWidget* name_list_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* address_edit_ = nullptr;
  QLineEdit* city_edit_ = nullptr;
  QLineEdit* state_edit_ = nullptr;
  QLineEdit* zip_edit_ = nullptr;
  QLineEdit* phone_edit_ = nullptr;
  QLineEdit* email_edit_ = nullptr;
  QPlainTextEdit* comments_edit_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* new_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* back_button_ = nullptr;

 private:
  void ClearFields();
};

}  // namespace tenvora
