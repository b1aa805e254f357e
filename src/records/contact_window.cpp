/*
 * Runs one list-and-form window for a kind of contact, the Kind giving its file, object name and
 * messages. A subclass calls BuildSharedParts before ArrangeWindow and StartUp, since both use the
 * widgets it creates. The subclass supplies the kind's extra fields through ShowMoreFields,
 * ReadMoreFields and ClearMoreFields. hidden_ holds the last selected record, so fields the form
 * does not show travel back unchanged on Save. Each selection re-reads the file; Save or Delete
 * writes it at once and then clears the form, and closing the window brings the main window back.
 */
#include "records/contact_window.h"

#include <QCloseEvent>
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
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/contact_categories.h"
#include "records/window_parts.h"

namespace tenvora {

namespace {

// The main window's size: the window normally takes the main window's place anyway.
constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 5580;

bool NameLess(const QString& a, const QString& b) { return ListBoxLess(S(a), S(b)); }

}  // namespace

// Expects rows already sorted and stops at the first row that sorts after name, so a new name goes
// after equal ones: "adams" into "Adams", "Baker" lands at row 1, because 'a' sorts after 'A'.
int SortedInsertRow(const QStringList& rows, const QString& name) {
  int row = 0;
  while (row < rows.size() && !NameLess(name, rows[row])) ++row;
  return row;
}

ContactWindow::ContactWindow(AppContext& context, const Kind& kind, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), kind_(kind) {
  SetUpWindow(this, kind_.object_name, QStringLiteral("Tenvora"), kWindowWidth, kWindowHeight);
}

void ContactWindow::BuildSharedParts(const char* list_name, const char* back_caption,
                                     const char* back_name) {
  // The list and the comments box start without a parent and take this window as their parent once
  // the subclass puts them in its layout.
  name_list_ = new QListWidget;
  name_list_->setObjectName(QString::fromUtf8(list_name));
  name_edit_ = NewLineEdit(this, "nameEdit");
  address_edit_ = NewLineEdit(this, "addressEdit");
  city_edit_ = NewLineEdit(this, "cityEdit");
  state_edit_ = NewLineEdit(this, "stateEdit");
  zip_edit_ = NewLineEdit(this, "zipEdit");
  phone_edit_ = NewLineEdit(this, "phoneEdit");
  email_edit_ = NewLineEdit(this, "emailEdit");
  comments_edit_ = new QPlainTextEdit;
  comments_edit_->setObjectName(QStringLiteral("commentsEdit"));
  // Lets Tab leave the comments box instead of typing a tab character.
  comments_edit_->setTabChangesFocus(true);

  save_button_ = NewButton(this, "&Save", "saveButton");
  new_button_ = NewButton(this, "&New", "newButton");
  delete_button_ = NewButton(this, "&Delete", "deleteButton");
  back_button_ = NewButton(this, back_caption, back_name);

  OnRowSelected(name_list_, this, [this](const QString& name) { SelectName(name); });
  connect(save_button_, &QPushButton::clicked, this, &ContactWindow::SaveEntry);
  connect(new_button_, &QPushButton::clicked, this, &ContactWindow::NewEntry);
  connect(delete_button_, &QPushButton::clicked, this, &ContactWindow::DeleteEntry);
  connect(back_button_, &QPushButton::clicked, this, &QWidget::close);
  // Escape clicks Back, which closes the window.
  ClickOnEscape(this, back_button_);
}

QHBoxLayout* ContactWindow::ArrangeWindow(const QString& caption, QFormLayout* form) {
  form->setVerticalSpacing(3);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {save_button_, new_button_, delete_button_, back_button_}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  auto* centre = new QVBoxLayout;
  centre->addWidget(NewWindowCaption(this, caption, "titleLabel"), 0, Qt::AlignHCenter);
  centre->addLayout(form, 1);
  auto* layout = new QHBoxLayout(this);
  // The centre column takes the spare width against the unstretched button column; the layout is
  // returned so the subclass can add to it.
  layout->addLayout(centre, 5);
  layout->addLayout(buttons);
  return layout;
}

void ContactWindow::StartUp() {
  // Installed here, not at construction, because the filter only watches fields that already
  // exist.
  KeyFilter::Install(this, QuoteMode::kDropEnterAsTab, context_.dialogs());
  // A freshly opened window saves with KnownFor Misc, whereas after New, Save or Delete,
  // ClearFields sets it to Any.
  hidden_.KnownFor = kKnownForOnOpen;
  const ContactList list = ReadContactList(context_.Data(), kind_.file);
  std::vector<std::string> names;
  for (const ContactRecord& contact : list.contacts) names.push_back(contact.Name);
  ShowNames(names);
  // Whatever could be read is still listed before the message is shown.
  if (!list.readable || list.over_limit) {
    context_.dialogs().Message(this, QString::fromUtf8(kind_.unreadable_message));
  }
  name_edit_->setFocus();
}

void ContactWindow::ShowNames(const std::vector<std::string>& names) {
  QStringList rows;
  for (const std::string& name : names) rows << Q(name);
  std::stable_sort(rows.begin(), rows.end(), NameLess);
  // Blocking signals keeps the refill from firing the row-selected handler.
  const QSignalBlocker block(name_list_);
  name_list_->clear();
  name_list_->addItems(rows);
}

QStringList ContactWindow::ListedNames() const { return ListTexts(name_list_); }

void ContactWindow::SelectName(const QString& name) {
  const ContactList list = ReadContactList(context_.Data(), kind_.file);
  // When names repeat, the first record in the file wins; a name no longer in the file leaves the
  // form as it was.
  const std::optional<ContactRecord> found = FirstContactNamed(list.contacts, S(name));
  if (!found) return;
  hidden_ = *found;
  name_edit_->setText(Q(found->Name));
  address_edit_->setText(Q(found->Address));
  city_edit_->setText(Q(found->City));
  state_edit_->setText(Q(found->State));
  zip_edit_->setText(Q(found->Zip));
  phone_edit_->setText(Q(found->Phone));
  email_edit_->setText(Q(found->EMail));
  comments_edit_->setPlainText(ToMultiLineBox(found->Comments));
  ShowMoreFields(*found);
}

ContactRecord ContactWindow::WindowContact() const {
  ContactRecord contact = hidden_;
  contact.Name = S(name_edit_->text());
  contact.Address = S(address_edit_->text());
  contact.City = S(city_edit_->text());
  contact.State = S(state_edit_->text());
  contact.Zip = S(zip_edit_->text());
  contact.Phone = S(phone_edit_->text());
  contact.Comments = FromMultiLineBox(comments_edit_->toPlainText());
  contact.EMail = S(email_edit_->text());
  ReadMoreFields(contact);
  return contact;
}

void ContactWindow::ClearFields() {
  for (QLineEdit* edit :
       {name_edit_, address_edit_, city_edit_, state_edit_, zip_edit_, phone_edit_, email_edit_}) {
    edit->clear();
  }
  comments_edit_->clear();
  hidden_ = ContactRecord{};
  hidden_.KnownFor = kKnownForAny;
  ClearMoreFields();
  name_edit_->setFocus();
}

void ContactWindow::SaveEntry() {
  // This must come first: on Save it rewrites the fields that WindowContact reads next; on Cancel
  // nothing is written.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  const ContactRecord contact = WindowContact();
  const ContactSaveResult saved = SaveContact(context_.Data(), kind_.file, contact);
  if (saved.full) {
    // The file keeps its people; the fields stay for the user to decide.
    context_.dialogs().Message(this, QString::fromUtf8(kind_.full_message), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  if (!saved.ok) {
    ReportWriteFailure(context_, this, std::string(kind_.file).c_str(), saved.error);
    return;
  }
  ReportUnconfirmedSave(context_, this, saved.warning);
  // A row is inserted, at its sorted place, only when the file gained a new record, so the list is
  // never reloaded here.
  if (saved.added) {
    const QString name = Q(contact.Name);
    name_list_->insertItem(SortedInsertRow(ListedNames(), name), name);
  }
  ClearFields();
}

void ContactWindow::NewEntry() {
  ClearListSelection(name_list_);
  ClearFields();
}

void ContactWindow::DeleteEntry() {
  const QList<QListWidgetItem*> selected = name_list_->selectedItems();
  if (selected.isEmpty()) return;
  QListWidgetItem* item = selected.first();
  // Deletes by the selected row's text, that is, by name.
  if (SaveResult deleted = DeleteContact(context_.Data(), kind_.file, S(item->text())); !deleted) {
    ReportWriteFailure(context_, this, std::string(kind_.file).c_str(), deleted.error);
    return;
  } else {
    ReportUnconfirmedSave(context_, this, deleted.warning);
  }
  {
    // The blocker stops the removal of the selected row from firing SelectName; takeItem hands the
    // item over to the caller, so it is deleted here.
    const QSignalBlocker block(name_list_);
    delete name_list_->takeItem(name_list_->row(item));
  }
  ClearListSelection(name_list_);
  ClearFields();
}

void ContactWindow::closeEvent(QCloseEvent* event) {
  // The main window is shown again however this window closes: by Back, by Escape or by the title
  // bar.
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
