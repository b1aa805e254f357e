#include "records/phone_list.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "context/app_context.h"
#include "data/contact_file.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "records/contact_categories.h"
#include "records/prop_owner.h"
#include "records/window_parts.h"

namespace tenvora {

namespace {

constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 5580;

}  // namespace

PhoneList::PhoneList(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  SetUpWindow(this, "PhoneList", QStringLiteral("Tenvora"), kWindowWidth, kWindowHeight);
  BuildWindow();
  // A double quote is dropped without a word; Enter moves on.
  KeyFilter::Install(this, QuoteMode::kDropEnterAsTab, context_.dialogs());
  Load();
}

PhoneList* PhoneList::Open(AppContext& context) {
  auto* window = new PhoneList(context);
  ShowInPlaceOfMainWindow(context, window);
  CentreOnScreen(window);
  return window;
}

void PhoneList::BuildWindow() {
  filter_combo_ = NewDropDown("filterCombo", false);
  for (const std::string& row : PhoneBookFilterRows()) filter_combo_->addItem(Q(row));
  name_list_ = new QListWidget;
  name_list_->setObjectName(QStringLiteral("nameList"));

  name_edit_ = NewLineEdit(this, "nameEdit");
  company_edit_ = NewLineEdit(this, "companyEdit");
  address_edit_ = NewLineEdit(this, "addressEdit");
  city_edit_ = NewLineEdit(this, "cityEdit");
  state_edit_ = NewLineEdit(this, "stateEdit");
  zip_edit_ = NewLineEdit(this, "zipEdit");
  phone_edit_ = NewLineEdit(this, "phoneEdit");
  email_edit_ = NewLineEdit(this, "emailEdit");
  known_for_combo_ = NewDropDown("knownForCombo", true);
  std::vector<std::string> trades = PhoneBookTrades();
  std::stable_sort(trades.begin(), trades.end(), ListBoxLess);
  for (const std::string& trade : trades) known_for_combo_->addItem(Q(trade));
  comments_edit_ = new QPlainTextEdit;
  comments_edit_->setObjectName(QStringLiteral("commentsEdit"));
  comments_edit_->setTabChangesFocus(true);

  auto* form = new QFormLayout;
  form->setVerticalSpacing(3);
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

  auto* save = NewButton(this, "&Save", "saveButton");
  auto* new_button = NewButton(this, "&New", "newButton");
  auto* remove = NewButton(this, "&Delete", "deleteButton");
  auto* cancel = NewButton(this, "&Cancel", "cancelButton");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {save, new_button, remove, cancel}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* title = NewWindowCaption(this, QStringLiteral("Phonebook"), "titleLabel");

  auto* left = new QVBoxLayout;
  left->addWidget(filter_combo_);
  left->addWidget(name_list_, 1);
  auto* centre = new QVBoxLayout;
  centre->addWidget(title, 0, Qt::AlignHCenter);
  centre->addLayout(form, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addLayout(centre, 5);
  layout->addLayout(buttons);

  SetTabChain({name_edit_, company_edit_, address_edit_, city_edit_, state_edit_, zip_edit_,
               phone_edit_, email_edit_, known_for_combo_, comments_edit_, save, new_button, remove,
               cancel, filter_combo_, name_list_});

  connect(filter_combo_, &QComboBox::activated, this,
          [this](int row) { Filter(filter_combo_->itemText(row)); });
  OnRowSelected(name_list_, this, [this](const QString& name) { SelectName(name); });
  connect(save, &QPushButton::clicked, this, &PhoneList::SaveEntry);
  connect(new_button, &QPushButton::clicked, this, &PhoneList::NewEntry);
  connect(remove, &QPushButton::clicked, this, &PhoneList::DeleteEntry);
  connect(cancel, &QPushButton::clicked, this, &PhoneList::Cancel);
  ClickOnEscape(this, cancel);
}

void PhoneList::Load() {
  filter_combo_->setCurrentIndex(0);
  known_for_combo_->setEditText(QString::fromUtf8(kKnownForOnOpen));
  const ContactList list = ReadContactList(context_.Data(), kPhoneBookFile);
  std::vector<std::string> names;
  for (const ContactRecord& contact : list.contacts) names.push_back(contact.Name);
  ShowNames(names);
  if (!list.readable || list.over_limit) {
    context_.dialogs().Message(this, QString::fromUtf8(kPhoneBookFileMessage));
  }
  name_edit_->setFocus();
}

void PhoneList::ShowNames(const std::vector<std::string>& names) {
  QStringList rows;
  for (const std::string& name : names) rows << Q(name);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QString& a, const QString& b) { return ListBoxLess(S(a), S(b)); });
  const QSignalBlocker block(name_list_);
  name_list_->clear();
  name_list_->addItems(rows);
}

QStringList PhoneList::ListedNames() const { return ListTexts(name_list_); }

void PhoneList::Filter(const QString& row) {
  const ContactList list = ReadContactList(context_.Data(), kPhoneBookFile);
  ShowNames(NamesKnownFor(list.contacts, S(row)));
}

void PhoneList::SelectName(const QString& name) {
  const ContactList list = ReadContactList(context_.Data(), kPhoneBookFile);
  const std::optional<ContactRecord> found = FirstContactNamed(list.contacts, S(name));
  if (!found) return;
  hidden_ = *found;
  name_edit_->setText(Q(found->Name));
  company_edit_->setText(Q(found->Company));
  address_edit_->setText(Q(found->Address));
  city_edit_->setText(Q(found->City));
  state_edit_->setText(Q(found->State));
  zip_edit_->setText(Q(found->Zip));
  phone_edit_->setText(Q(found->Phone));
  email_edit_->setText(Q(found->EMail));
  known_for_combo_->setEditText(Q(found->KnownFor));
  comments_edit_->setPlainText(ToMultiLineBox(found->Comments));
}

ContactRecord PhoneList::WindowContact() const {
  ContactRecord contact;
  contact.Name = S(name_edit_->text());
  contact.Address = S(address_edit_->text());
  contact.City = S(city_edit_->text());
  contact.State = S(state_edit_->text());
  contact.Zip = S(zip_edit_->text());
  contact.Phone = S(phone_edit_->text());
  contact.Comments = FromMultiLineBox(comments_edit_->toPlainText());
  contact.EMail = S(email_edit_->text());
  contact.Employer = hidden_.Employer;
  contact.Birthday = hidden_.Birthday;
  contact.Company = S(company_edit_->text());
  contact.KnownFor = S(known_for_combo_->currentText());
  return contact;
}

void PhoneList::ClearFields() {
  for (QLineEdit* edit : {name_edit_, company_edit_, address_edit_, city_edit_, state_edit_,
                          zip_edit_, phone_edit_, email_edit_}) {
    edit->clear();
  }
  comments_edit_->clear();
  hidden_ = ContactRecord{};
  known_for_combo_->setCurrentIndex(-1);
  known_for_combo_->setEditText(QString::fromUtf8(kKnownForAny));
  name_edit_->setFocus();
}

void PhoneList::SaveEntry() {
  const ContactRecord contact = WindowContact();
  const ContactSaveResult saved = SaveContact(context_.Data(), kPhoneBookFile, contact);
  if (saved.full) {
    // The file keeps its entries; the fields stay for the user to decide.
    context_.dialogs().Message(this, QString::fromUtf8(kPhoneBookFullMessage), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  if (!saved.ok) {
    ReportWriteFailure(context_, this, "Crewlist.dat", saved.error);
    return;
  }
  if (saved.added) {
    const QString name = Q(contact.Name);
    name_list_->insertItem(SortedInsertRow(ListedNames(), name), name);
  }
  ClearFields();
}

void PhoneList::NewEntry() {
  ClearListSelection(name_list_);
  ClearFields();
}

void PhoneList::DeleteEntry() {
  const QList<QListWidgetItem*> selected = name_list_->selectedItems();
  if (selected.isEmpty()) return;
  QListWidgetItem* item = selected.first();
  if (SaveResult deleted = DeleteContact(context_.Data(), kPhoneBookFile, S(item->text()));
      !deleted) {
    ReportWriteFailure(context_, this, "Crewlist.dat", deleted.error);
    return;
  }
  {
    const QSignalBlocker block(name_list_);
    delete name_list_->takeItem(name_list_->row(item));
  }
  ClearListSelection(name_list_);
  ClearFields();
}

void PhoneList::Cancel() { close(); }

void PhoneList::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
