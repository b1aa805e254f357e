#pragma once

#include <QMainWindow>
#include <QString>
#include <string>

#include "documents/final_edit.h"

class QAction;
class QPlainTextEdit;

namespace tenvora {

class AppContext;

// "Final Edit": the text-document window. A document builder puts its whole text here;
// the user may change the wording and print it, preview it or save it to a file. "&Close"
// hides the window (the text stays); closing it from the title bar unloads it.
class FrmLease : public QMainWindow {
  Q_OBJECT
 public:
  // Set before showing to run "&Open" once when the window is first shown.
  static constexpr const char* kLoadOpen = "LoadOpen";

  explicit FrmLease(AppContext& context, QWidget* parent = nullptr);

  // Replaces the whole text (the title stays).
  void SetDocumentText(const std::string& text);
  // The text with CR LF line ends.
  std::string DocumentText() const;
  // What the document is ("Tenant List", "Lease - Ann Lee - B2"): the name of its print
  // job and of the PDF proposed for it. The window's caption stays "Final Edit".
  void SetDocumentTitle(const std::string& title) { title_ = title; }
  const std::string& DocumentTitle() const { return title_; }

  // "Fi&xed Pitch": the text shown, printed and saved as PDF in the fixed-pitch face.
  void SetFixedPitch(bool on);
  bool FixedPitch() const;
  FinalEditFace Face() const;

  void SetTag(const QString& tag) { tag_ = tag; }
  const QString& Tag() const { return tag_; }

  // The commands.
  void PrintToPrinter();
  void PrintPreview();
  void SaveToFile();  // "File": no extension or filter; failures are silent
  void SaveAs();
  // "Save as &PDF...": the document as "Printer" would print it, to a PDF file.
  void SaveAsPdf();
  void Open();
  void PrinterSetup();
  void Copy();
  void Cut();
  void Paste();
  // Runs "&Open" when the tag says "LoadOpen", clearing the tag first.
  void RunLoadOpen();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QString Folder() const;

  AppContext& context_;
  QPlainTextEdit* text_ = nullptr;
  QAction* fixed_pitch_ = nullptr;
  std::string title_;
  QString tag_;
};

// The Final Edit window of the run, created (centred on the screen) on first use.
FrmLease& FinalEditWindow(AppContext& context);

// Shows a document builder's text in Final Edit, replacing what it held, under the title
// that names it; a document laid out in columns with spaces asks for the fixed-pitch face
// ("Fi&xed Pitch" checked), any other has it unchecked.
void ShowInFinalEdit(AppContext& context, const std::string& text, const std::string& title,
                     FinalEditFace face = FinalEditFace::kProportional);

// The main menu's "&File" > "&Open": shows Final Edit, which then asks for a file to open.
void OpenFinalEdit(AppContext& context);

}  // namespace tenvora
