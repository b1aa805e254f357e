#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "richtext/rtf.h"
#include "richtext/styled_text.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace tenvora {

class AppContext;
class LetterPrinter;

// Writes the letter as RTF through the crash-safe replace, whatever the file's extension.
// False, with the reason, when it cannot; the file is then as it was.
bool SaveLetterFile(const std::filesystem::path& path, const richtext::StyledDocument& letter,
                    std::string* error);
// Reads an RTF file, or a plain-text one as text. False when the file cannot be read (a read
// error, more than kMaxDocumentBytes), with `error` (when given) saying why.
// What the file held that a letter cannot keep goes to `unkept`, when given.
bool LoadLetterFile(const std::filesystem::path& path, const richtext::RunFormat& plain_format,
                    richtext::StyledDocument& letter, std::string* error = nullptr,
                    richtext::Unkept* unkept = nullptr);

// The letter writer: a small rich-text word processor that starts with the letterhead,
// saves and opens RTF files and prints through the print dialog.
class Letter : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = "Letter";

  // `printer` is the way to paper; without one the system's print dialog serves.
  explicit Letter(AppContext& context, LetterPrinter* printer = nullptr, QWidget* parent = nullptr);
  ~Letter() override;

  QTextEdit* Editor() const { return text_; }
  const QString& FileName() const { return file_name_; }
  bool Changed() const { return changed_; }

  // The commands.
  void NewLetter();
  void OpenLetter();
  void Save();
  void SaveAs();
  void Print();
  void Cut();
  void Copy();
  void Paste();
  void SelectAll();
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetAlignment(Qt::Alignment alignment);
  void ApplyFontName(const QString& family);
  void ApplyFontSize(const QString& size);
  void ChooseFont();
  void InsertDate();
  void InsertLandlordName();
  void InsertLandlordNameAndAddress();
  void InsertTenantName();
  void InsertPhoneNumber();
  void PickerChosen(QListWidgetItem* item);
  void CancelPicker();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void StartWithLetterhead();
  // Writes the letter when it has changed: asking first (New, Open, closing) or not (Save).
  // False when the command is to stop: the question or the file dialog was cancelled, or
  // the file could not be written.
  bool SaveIfNeeded(bool asking);
  QString AskSaveName();
  bool WriteTo(const QString& path);
  void InsertText(const QString& text);
  void ShowPicker(const QStringList& items);
  void MergeFormat(const QTextCharFormat& format);
  void FollowFormat(const QTextCharFormat& format);
  void RefreshFontPanel();
  void RefreshClock();
  QString Folder() const;

  AppContext& context_;
  std::unique_ptr<LetterPrinter> own_printer_;
  LetterPrinter* printer_;
  QTextEdit* text_ = nullptr;
  QString file_name_;
  // The file the letter was opened from when it held what a letter cannot keep; until the
  // letter is saved elsewhere, saving asks for a new name and never writes over that file.
  QString reduced_from_;
  bool changed_ = false;
  QFont box_font_;

  QAction* bold_ = nullptr;
  QAction* italic_ = nullptr;
  QAction* underline_ = nullptr;
  QFontComboBox* font_names_ = nullptr;
  QComboBox* font_sizes_ = nullptr;
  QToolButton* font_panel_ = nullptr;
  QLabel* insert_panel_ = nullptr;
  QLabel* time_panel_ = nullptr;
  QFrame* picker_ = nullptr;
  QListWidget* picker_list_ = nullptr;
};

// The main window's "&Write a Letter": a new letter over the main window, which hides.
Letter* OpenLetterWriter(AppContext& context);

}  // namespace tenvora
