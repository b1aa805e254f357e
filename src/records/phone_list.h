#pragma once

#include <QString>

#include "records/contact_window.h"

class QComboBox;

namespace tenvora {

class AppContext;

inline constexpr const char* kPhoneBookFileMessage = "Can not open phone book data file.";
inline constexpr const char* kPhoneBookFullMessage =
    "Tenvora can keep at most 500 entries in the phone book. Delete an entry before adding a "
    "new one.";

// The phone book: the landlord's private contacts (Crewlist.dat), all of them or those known
// for one trade, each with a company and a trade besides the shared contact fields. The load
// runs at construction; "&Cancel" and the close box destroy it and show the main window.
class PhoneList : public ContactWindow {
  Q_OBJECT
 public:
  explicit PhoneList(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Phonebook" button: centred on the screen; the main window hides.
  static PhoneList* Open(AppContext& context);

 public slots:
  // Lists the names of the filter row ("All" or a trade).
  void Filter(const QString& row);

 protected:
  void ShowMoreFields(const ContactRecord& contact) override;
  void ReadMoreFields(ContactRecord& contact) const override;
  void ClearMoreFields() override;

 private:
  void BuildWindow();

  QComboBox* filter_combo_ = nullptr;
  QLineEdit* company_edit_ = nullptr;
  QComboBox* known_for_combo_ = nullptr;
};

}  // namespace tenvora
