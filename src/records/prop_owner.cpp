#include "records/prop_owner.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "context/app_context.h"
#include "data/contact_file.h"
#include "data/file_store.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "records/contact_categories.h"

namespace tenvora {

namespace {

// The main window's size: the window normally takes the main window's place anyway.
constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 5580;

bool NameLess(const QString& a, const QString& b) { return ListBoxLess(S(a), S(b)); }

// Stored comments break lines with CR LF; the editor uses LF.
QString ToEditorText(const std::string& stored) {
  QString text = Q(stored);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string FromEditorText(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return S(text);
}

void AddRow(QFormLayout* form, const char* caption, QWidget* field) {
  form->addRow(NewLabel(nullptr, caption, field), field);
}

}  // namespace

int SortedInsertRow(const QStringList& rows, const QString& name) {
  int row = 0;
  while (row < rows.size() && !NameLess(name, rows[row])) ++row;
  return row;
}

PropOwner::PropOwner(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("PropOwner"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  resize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  BuildWindow();
  // A double quote is dropped without a word; Enter moves on.
  KeyFilter::Install(this, QuoteMode::kDropEnterAsTab, context_.dialogs());
  Load();
}

PropOwner* PropOwner::Open(AppContext& context) {
  auto* window = new PropOwner(context);
  context.RegisterWindow("PropOwner", window);
  window->show();
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

void PropOwner::BuildWindow() {
  owner_list_ = new QListWidget;
  owner_list_->setObjectName(QStringLiteral("ownerList"));

  name_edit_ = NewLineEdit(this, "nameEdit");
  address_edit_ = NewLineEdit(this, "addressEdit");
  city_edit_ = NewLineEdit(this, "cityEdit");
  state_edit_ = NewLineEdit(this, "stateEdit");
  zip_edit_ = NewLineEdit(this, "zipEdit");
  phone_edit_ = NewLineEdit(this, "phoneEdit");
  comments_edit_ = new QPlainTextEdit;
  comments_edit_->setObjectName(QStringLiteral("commentsEdit"));
  comments_edit_->setTabChangesFocus(true);
  email_edit_ = NewLineEdit(this, "emailEdit");

  auto* form = new QFormLayout;
  form->setVerticalSpacing(3);
  AddRow(form, "&Name", name_edit_);
  AddRow(form, "&Address", address_edit_);
  AddRow(form, "&City", city_edit_);
  AddRow(form, "&State", state_edit_);
  AddRow(form, "&Zip", zip_edit_);
  AddRow(form, "&Phone", phone_edit_);
  AddRow(form, "C&omments", comments_edit_);
  AddRow(form, "&EMail ID", email_edit_);

  auto* save = NewButton(this, "&Save", "saveButton");
  auto* new_button = NewButton(this, "&New", "newButton");
  auto* remove = NewButton(this, "&Delete", "deleteButton");
  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {save, new_button, remove, main_menu}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* title = NewWindowCaption(this, QStringLiteral("Property Owners"), "titleLabel");

  auto* centre = new QVBoxLayout;
  centre->addWidget(title, 0, Qt::AlignHCenter);
  centre->addLayout(form, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(owner_list_, 2);
  layout->addLayout(centre, 5);
  layout->addLayout(buttons);

  QWidget* order[] = {name_edit_,  address_edit_,  city_edit_,  state_edit_, zip_edit_,
                      phone_edit_, comments_edit_, email_edit_, save,        new_button,
                      remove,      main_menu,      owner_list_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  connect(owner_list_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = owner_list_->selectedItems();
    if (!selected.isEmpty()) SelectOwner(selected.first()->text());
  });
  connect(save, &QPushButton::clicked, this, &PropOwner::SaveOwnerCommand);
  connect(new_button, &QPushButton::clicked, this, &PropOwner::NewOwner);
  connect(remove, &QPushButton::clicked, this, &PropOwner::DeleteOwnerCommand);
  connect(main_menu, &QPushButton::clicked, this, &PropOwner::BackToMainMenu);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, main_menu, &QPushButton::click);
}

void PropOwner::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  hidden_.KnownFor = kKnownForOnOpen;
  EnsureFile(context_.Data(), "PropOwn.dat");
  const ContactList owners = ReadContactList(context_.Data(), kOwnersFile);
  QStringList names;
  for (const OwnerRecord& owner : owners.contacts) names << Q(owner.Name);
  std::stable_sort(names.begin(), names.end(), NameLess);
  owner_list_->addItems(names);
  if (!owners.readable || owners.over_limit) {
    context_.dialogs().Message(this, QString::fromUtf8(kOwnerFileMessage));
  }
  name_edit_->setFocus();
}

QStringList PropOwner::ListedOwners() const {
  QStringList names;
  for (int row = 0; row < owner_list_->count(); ++row) names << owner_list_->item(row)->text();
  return names;
}

void PropOwner::InsertName(const QString& name) {
  owner_list_->insertItem(SortedInsertRow(ListedOwners(), name), name);
}

OwnerRecord PropOwner::WindowOwner() const {
  OwnerRecord owner = hidden_;
  owner.Name = S(name_edit_->text());
  owner.Address = S(address_edit_->text());
  owner.City = S(city_edit_->text());
  owner.State = S(state_edit_->text());
  owner.Zip = S(zip_edit_->text());
  owner.Phone = S(phone_edit_->text());
  owner.Comments = FromEditorText(comments_edit_->toPlainText());
  owner.EMail = S(email_edit_->text());
  return owner;
}

void PropOwner::SelectOwner(const QString& name) {
  // The first owner of that name: the one "&Save" replaces.
  const std::optional<OwnerRecord> found =
      FirstContactNamed(ReadContactList(context_.Data(), kOwnersFile).contacts, S(name));
  if (found) {
    const OwnerRecord& owner = *found;
    hidden_ = owner;
    name_edit_->setText(Q(owner.Name));
    address_edit_->setText(Q(owner.Address));
    city_edit_->setText(Q(owner.City));
    state_edit_->setText(Q(owner.State));
    zip_edit_->setText(Q(owner.Zip));
    phone_edit_->setText(Q(owner.Phone));
    comments_edit_->setPlainText(ToEditorText(owner.Comments));
    email_edit_->setText(Q(owner.EMail));
  }
}

void PropOwner::ClearFields() {
  for (QLineEdit* edit :
       {name_edit_, address_edit_, city_edit_, state_edit_, zip_edit_, phone_edit_, email_edit_}) {
    edit->clear();
  }
  comments_edit_->clear();
  hidden_ = OwnerRecord{};
  hidden_.KnownFor = kKnownForAny;
  name_edit_->setFocus();
}

void PropOwner::ReportWriteFailure(const std::string& error) {
  context_.dialogs().Message(
      this, QStringLiteral("Tenvora could not write PropOwn.dat: %1").arg(Q(error)), {},
      MsgButtons::kOk, MsgIcon::kExclamation);
}

void PropOwner::SaveOwnerCommand() {
  const OwnerRecord owner = WindowOwner();
  const ContactSaveResult saved = SaveContact(context_.Data(), kOwnersFile, owner);
  if (saved.full) {
    // The file keeps its owners; the fields stay for the user to decide.
    context_.dialogs().Message(this, QString::fromUtf8(kOwnersFullMessage), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  if (!saved.ok) {
    ReportWriteFailure(saved.error);
    return;
  }
  if (saved.added) InsertName(Q(owner.Name));
  ClearFields();
}

void PropOwner::NewOwner() {
  {
    const QSignalBlocker block(owner_list_);
    owner_list_->clearSelection();
    owner_list_->setCurrentRow(-1);
  }
  owner_list_->viewport()->update();
  ClearFields();
}

void PropOwner::DeleteOwnerCommand() {
  const QList<QListWidgetItem*> selected = owner_list_->selectedItems();
  if (selected.isEmpty()) return;
  QListWidgetItem* item = selected.first();
  const QString name = item->text();
  if (SaveResult deleted = DeleteContact(context_.Data(), kOwnersFile, S(name)); !deleted) {
    ReportWriteFailure(deleted.error);
    return;
  }
  {
    const QSignalBlocker block(owner_list_);
    delete owner_list_->takeItem(owner_list_->row(item));
    owner_list_->clearSelection();
    owner_list_->setCurrentRow(-1);
  }
  owner_list_->viewport()->update();
  ClearFields();
}

void PropOwner::BackToMainMenu() { close(); }

void PropOwner::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
