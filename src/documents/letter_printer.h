#pragma once

#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

namespace tenvora {

class Clock;

// How a letter reaches paper: the print dialog, then the printer chosen in it. Tests put a
// capturing stand-in in its place.
class LetterPrinter {
 public:
  virtual ~LetterPrinter() = default;
  // Shows the print dialog with page numbers off; when `selection` is given, the dialog
  // offers it, preselected. On OK prints the selection when that was chosen, else the whole
  // `letter`. False when the dialog was cancelled.
  virtual bool Print(QWidget* parent, const QTextDocument& letter,
                     const QTextDocument* selection) = 0;
};

// The platform's print dialog and printers. With no printer installed the dialog's
// print-to-file (PDF) choice serves; it proposes a new file in `printouts_folder` named
// after the moment, as the other printouts are.
class SystemLetterPrinter : public LetterPrinter {
 public:
  SystemLetterPrinter(QString printouts_folder, const Clock& clock)
      : folder_(std::move(printouts_folder)), clock_(clock) {}
  bool Print(QWidget* parent, const QTextDocument& letter, const QTextDocument* selection) override;

 private:
  QString folder_;
  const Clock& clock_;
};

// Lays the letter out on the printer's pages and prints it (also what renders a letter to
// a PDF file).
void PrintLetterOn(QPrinter& printer, const QTextDocument& letter);

}  // namespace tenvora
