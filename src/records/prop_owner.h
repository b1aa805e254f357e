#pragma once

#include <QStringList>

#include "records/contact_window.h"

namespace tenvora {

class AppContext;

// Said by every window that lists the owners when PropOwn.dat cannot be read whole.
inline constexpr const char* kOwnerFileMessage = "Can not open propown.dat for input";
inline constexpr const char* kOwnersFullMessage =
    "Tenvora can keep at most 500 property owners. Delete an owner before adding a new one.";

// The property owners window: the owners of PropOwn.dat in a sorted list, one owner's
// fields for editing; Employer, Birthday, Company and KnownFor are kept, not shown. The load runs
// at construction; "&Main Menu" and the close box destroy it and show the main window.
class PropOwner : public ContactWindow {
  Q_OBJECT
 public:
  explicit PropOwner(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Property Owners" button: opens the window over the main window and
  // hides the main window.
  static PropOwner* Open(AppContext& context);

  // The owner as "&Save" would write it: the shown fields and the hidden ones.
  OwnerRecord WindowOwner() const { return WindowContact(); }
  QStringList ListedOwners() const { return ListedNames(); }

 private:
  void BuildWindow();
};

}  // namespace tenvora
