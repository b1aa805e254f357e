/*
 * Builds the phone book window on top of the shared contact window, adding a trade filter, a
 * company field and a trade combo. The constructor builds the widgets, selects the first filter
 * row, puts the opening "Known For" text in place and only then calls StartUp. Filter rereads the
 * contact file on every choice and lists the names known for the chosen row. The three MoreFields
 * overrides move Company and KnownFor between the two extra widgets and a ContactRecord.
 */
#include "records/phone_list.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "context/app_context.h"
#include "data/contact_file.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "records/contact_categories.h"
#include "records/window_parts.h"

namespace tenvora {

namespace {

// Gives the shared contact window this window's name, the phone book file, and the messages for a
// file that cannot be opened and for a full book.
constexpr ContactWindow::Kind kPhoneBook = {"PhoneList", kPhoneBookFile, kPhoneBookFileMessage,
                                            kPhoneBookFullMessage};

}  // namespace

PhoneList::PhoneList(AppContext& context, QWidget* parent)
    : ContactWindow(context, kPhoneBook, parent) {
  BuildWindow();
  // setCurrentIndex does not emit activated, so this only shows the first row and does not run
  // Filter.
  filter_combo_->setCurrentIndex(0);
  known_for_combo_->setEditText(QString::fromUtf8(kKnownForOnOpen));
  StartUp();
}

PhoneList* PhoneList::Open(AppContext& context) {
  auto* window = new PhoneList(context);
  ShowInPlaceOfMainWindow(context, window);
  CentreOnScreen(window);
  return window;
}

void PhoneList::BuildWindow() {
  filter_combo_ = NewDropDown("filterCombo", false);
  // Rows keep the order PhoneBookFilterRows returns; Filter later receives the row's text, not its
  // index.
  for (const std::string& row : PhoneBookFilterRows()) filter_combo_->addItem(Q(row));
  BuildSharedParts("nameList", "&Cancel", "cancelButton");
  company_edit_ = NewLineEdit(this, "companyEdit");
  known_for_combo_ = NewDropDown("knownForCombo", true);
  std::vector<std::string> trades = PhoneBookTrades();
  // A stable sort keeps trades that ListBoxLess ranks as equal in the order PhoneBookTrades gave
  // them.
  std::stable_sort(trades.begin(), trades.end(), ListBoxLess);
  for (const std::string& trade : trades) known_for_combo_->addItem(Q(trade));

  auto* form = new QFormLayout;
  AddFormRow(form, "&Name", name_edit_);
  AddFormRow(form, "&Company", company_edit_);
  AddFormRow(form, "&Address", address_edit_);
  AddFormRow(form, "&City", city_edit_);
  AddFormRow(form, "&State", state_edit_);
  AddFormRow(form, "&Zip", zip_edit_);
  AddFormRow(form, "&Phone", phone_edit_);
  AddFormRow(form, "&EMail ID", email_edit_);
  AddFormRow(form, "&Known For", known_for_combo_);
  AddFormRow(form, "C&omments", comments_edit_);

  auto* left = new QVBoxLayout;
  left->addWidget(filter_combo_);
  left->addWidget(name_list_, 1);
  ArrangeWindow(QStringLiteral("Phonebook"), form)->insertLayout(0, left, 2);

  SetTabChain({name_edit_, company_edit_, address_edit_, city_edit_, state_edit_, zip_edit_,
               phone_edit_, email_edit_, known_for_combo_, comments_edit_, save_button_,
               new_button_, delete_button_, back_button_, filter_combo_, name_list_});

  // activated fires only on a user's choice, so setting the index in code never filters.
  connect(filter_combo_, &QComboBox::activated, this,
          [this](int row) { Filter(filter_combo_->itemText(row)); });
}

void PhoneList::Filter(const QString& row) {
  // The file is read again on each filter change, so the list reflects what was last saved.
  const ContactList list = ReadContactList(context_.Data(), kPhoneBookFile);
  ShowNames(NamesKnownFor(list.contacts, S(row)));
}

void PhoneList::ShowMoreFields(const ContactRecord& contact) {
  company_edit_->setText(Q(contact.Company));
  known_for_combo_->setEditText(Q(contact.KnownFor));
}

void PhoneList::ReadMoreFields(ContactRecord& contact) const {
  contact.Company = S(company_edit_->text());
  contact.KnownFor = S(known_for_combo_->currentText());
}

void PhoneList::ClearMoreFields() {
  company_edit_->clear();
  // Clearing the selection first means the combo holds no trade before the "any" text is put in
  // its edit field.
  known_for_combo_->setCurrentIndex(-1);
  known_for_combo_->setEditText(QString::fromUtf8(kKnownForAny));
}

}  // namespace tenvora
