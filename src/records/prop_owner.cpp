/*
 * Builds the property owners window on the shared contact window, using the owner file and its
 * messages. The constructor builds the form, places the window over the main window, makes sure
 * PropOwn.dat exists and then calls StartUp, so the file is in place before StartUp runs. Open
 * then shows it in place of the main window.
 */
#include "records/prop_owner.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "context/app_context.h"
#include "data/contact_file.h"
#include "data/file_store.h"
#include "platform/placement.h"
#include "records/window_parts.h"

namespace tenvora {

namespace {

// The window name, the owners file, and the messages for an unreadable file and for a full owner
// list.
constexpr ContactWindow::Kind kOwners = {"PropOwner", kOwnersFile, kOwnerFileMessage,
                                         kOwnersFullMessage};

}  // namespace

PropOwner::PropOwner(AppContext& context, QWidget* parent)
    : ContactWindow(context, kOwners, parent) {
  BuildWindow();
  // Placed before StartUp runs, over the main window that Open will then hide.
  PlaceOverMainWindow(this, context_.MainWindow());
  // Made on opening as the classic window does; one that cannot be made is said by the
  // window's own reading and saving of it.
  (void)EnsureFile(context_.Data(), "PropOwn.dat");
  StartUp();
}

PropOwner* PropOwner::Open(AppContext& context) {
  auto* window = new PropOwner(context);
  ShowInPlaceOfMainWindow(context, window);
  return window;
}

void PropOwner::BuildWindow() {
  BuildSharedParts("ownerList", "&Main Menu", "mainMenuButton");

  auto* form = new QFormLayout;
  AddFormRow(form, "&Name", name_edit_);
  AddFormRow(form, "&Address", address_edit_);
  AddFormRow(form, "&City", city_edit_);
  AddFormRow(form, "&State", state_edit_);
  AddFormRow(form, "&Zip", zip_edit_);
  AddFormRow(form, "&Phone", phone_edit_);
  AddFormRow(form, "C&omments", comments_edit_);
  AddFormRow(form, "&EMail ID", email_edit_);
  // The owner list goes in front of the form and gets stretch 2.
  ArrangeWindow(QStringLiteral("Property Owners"), form)->insertWidget(0, name_list_, 2);

  SetTabChain({name_edit_, address_edit_, city_edit_, state_edit_, zip_edit_, phone_edit_,
               comments_edit_, email_edit_, save_button_, new_button_, delete_button_, back_button_,
               name_list_});
}

}  // namespace tenvora
