#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace tenvora {

// kYesNoOrBack shows Yes and No like kYesNo, but Escape or closing the box answers kCancel
// instead of No: for questions whose No throws typed work away, so that only a deliberate No
// does.
enum class MsgButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kSaveCancel, kYesNoOrBack };
enum class MsgIcon { kNone, kStop, kQuestion, kExclamation, kInformation };
enum class MsgAnswer { kOk, kCancel, kYes, kNo, kSave };
// The buttons of the notice that tells where a file went.
enum class FileNoticeAnswer { kOk, kOpen, kShowFolder };

// What a notice's answer opens on the desktop: the file for "&Open", the folder holding it
// for "Show &Folder", nothing for "OK".
QUrl FileNoticeUrl(FileNoticeAnswer answer, const QString& path);

// Every message box, prompt and common dialog goes through here, so that windows never
// call exec() on a dialog of their own and tests can answer in their place.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Title "Tenvora" when none is given (a null text); an empty, non-null text gives a box
  // with an empty title.
  virtual MsgAnswer Message(QWidget* parent, const QString& text, const QString& title = {},
                            MsgButtons buttons = MsgButtons::kOk,
                            MsgIcon icon = MsgIcon::kNone) = 0;
  // The typed answer, or nothing when the user cancelled.
  virtual std::optional<QString> Prompt(QWidget* parent, const QString& prompt,
                                        const QString& title, const QString& default_text) = 0;
  // The chosen file's path, or an empty text when cancelled. `filter` in Qt's form
  // ("Text Files (*.txt);;RTF Files (*.rtf)"); the dialog starts on `selected_filter`, one
  // of its entries, or on the first when none is given.
  QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter) {
    return OpenFileName(parent, title, folder, filter, QString());
  }
  QString SaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter) {
    return SaveFileName(parent, title, proposed, filter, QString());
  }
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter, const QString& selected_filter) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                               const QString& filter, const QString& selected_filter) = 0;
  // The platform's printer choice; false when cancelled.
  virtual bool PrintSetup(QWidget* parent) = 0;
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
  virtual void Beep() = 0;

  static QString TitleOrDefault(const QString& title);
  // The buttons' captions, in order ("&Save", "&Cancel").
  static QStringList ButtonTexts(MsgButtons buttons);
  // The title of a box that has none.
  static QString NoTitle() { return QStringLiteral(""); }

  // Tells where a file was written, with "&Open", "Show &Folder" and "OK"; the real dialogs
  // open the file or its folder with the desktop's own programs (FileNoticeUrl).
  virtual FileNoticeAnswer FileNotice(QWidget* parent, const QString& text,
                                      const QString& path) = 0;
  // The notice's buttons' captions, in order.
  static QStringList FileNoticeButtonTexts();
};

// The real dialogs.
class QtDialogs : public Dialogs {
 public:
  MsgAnswer Message(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons,
                    MsgIcon icon) override;
  std::optional<QString> Prompt(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& default_text) override;
  using Dialogs::OpenFileName;
  using Dialogs::SaveFileName;
  QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter, const QString& selected_filter) override;
  QString SaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter, const QString& selected_filter) override;
  bool PrintSetup(QWidget* parent) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
  void Beep() override;
  FileNoticeAnswer FileNotice(QWidget* parent, const QString& text, const QString& path) override;
};

// A stand-in for tests: answers come from queues filled beforehand, and everything asked
// is logged. An unscripted message box answers with its first button (OK, Yes or Save); an
// unscripted prompt or file dialog counts as cancelled.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString kind;  // "message", "prompt", "open", "save", "print-setup", "font", "beep",
                   // "notice"
    QString text;  // message or prompt text; the file dialog's title
    QString title;
    MsgButtons buttons = MsgButtons::kOk;
    MsgIcon icon = MsgIcon::kNone;
    QString default_text;  // prompt default, proposed file name, the notice's file
    QString filter;
    QString selected_filter;  // the file dialog's starting filter
  };

  void PushAnswer(MsgAnswer answer) { answers_.push_back(answer); }
  void PushPrompt(std::optional<QString> answer) { prompts_.push_back(std::move(answer)); }
  void PushFileName(QString path) { file_names_.push_back(std::move(path)); }
  void PushPrintSetup(bool accepted) { print_setups_.push_back(accepted); }
  void PushFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }

  const std::vector<Shown>& Log() const { return log_; }
  std::vector<Shown> Messages() const;
  // The text of every message box shown, in order.
  QStringList MessageTexts() const;
  int Beeps() const;
  void ClearLog() { log_.clear(); }
  bool AllAnswersUsed() const;

  MsgAnswer Message(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons,
                    MsgIcon icon) override;
  std::optional<QString> Prompt(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& default_text) override;
  using Dialogs::OpenFileName;
  using Dialogs::SaveFileName;
  QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter, const QString& selected_filter) override;
  QString SaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter, const QString& selected_filter) override;
  bool PrintSetup(QWidget* parent) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
  void Beep() override;

  // Notices answer "OK" unless an answer was pushed.
  FileNoticeAnswer FileNotice(QWidget* parent, const QString& text, const QString& path) override;
  void PushNoticeAnswer(FileNoticeAnswer answer) { notice_answers_.push_back(answer); }
  // Every file notice shown, in order.
  std::vector<Shown> Notices() const;

 private:
  std::deque<FileNoticeAnswer> notice_answers_;
  std::deque<MsgAnswer> answers_;
  std::deque<std::optional<QString>> prompts_;
  std::deque<QString> file_names_;
  std::deque<bool> print_setups_;
  std::deque<std::optional<QFont>> fonts_;
  std::vector<Shown> log_;
};

}  // namespace tenvora
