#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "data/company.h"
#include "surface/document.h"

namespace tenvora {

class Surface;

// A Final Edit document is one text: lines joined by CR LF, a paragraph being one long
// line that the window and the printed page wrap.

// The face the text is shown, printed and saved in. Documents laid out in columns with
// spaces ("UnitID  : ", damage lines, the application's rows) keep them only in a face whose
// letters are all one width: Courier New (drawn as Liberation Mono), at the same size.
enum class FinalEditFace { kProportional, kFixedPitch };

// The surface face name of a Final Edit face.
const char* FinalEditFontName(FinalEditFace face);

// Composes the document below the company letterhead and ends it: with `preview` the
// document stays on the surface for the preview window (and the three lines under the
// company name are 14 points instead of 12); without, it goes to the printer. `title` names
// it (an empty one as "Document"); a form feed in the text starts a new page. A group of
// lines between blank lines that does not fit at a page's foot, and takes no more than a
// third of a page, starts the next page, so a tenant's block in a list stays whole.
// With `preview`, the surface also keeps how to compose the printed form, so the preview's
// "Save as &PDF..." writes the pages "Printer" gives.
void ComposeFinalEdit(Surface& surface, const CompanyInfo& company, const std::string& text,
                      const std::string& title, bool preview,
                      FinalEditFace face = FinalEditFace::kProportional);

// The document "Printer" would send to the printer, composed on a surface of its own so the
// run's surface (and what the preview shows) stays as it was; `orientation` is the run's
// surface orientation (0 portrait, 1 landscape), which the printout follows. What "Save as
// &PDF..." writes.
Document FinalEditPrintout(const CompanyInfo& company, const std::string& text,
                           const std::string& title, int orientation,
                           FinalEditFace face = FinalEditFace::kProportional);

// Saves the text as one field of a record file: in double quotes, then CR LF (a double
// quote inside would end the field early, so it is stored as an apostrophe). Creates or
// overwrites the file. False when it cannot be written.
bool SaveDocumentText(const std::filesystem::path& path, const std::string& text);

// Why a file could not be opened, as the program reports it: the classic error numbers
// (53 file not found, 70 permission denied, 75 path/file access error, 57 device I/O
// error) and their descriptions.
struct OpenError {
  int number = 0;
  std::string description;
};

// Reads the file's record-file items to its end and joins them without separator, so a
// text saved by SaveDocumentText comes back as it was (line breaks and commas included).
// False, with the reason, when the file cannot be read; `text` is then left alone.
bool LoadDocumentText(const std::filesystem::path& path, std::string& text, OpenError& error);

// "Can not open file due to error; number=53  Error Description: File not found"
QString OpenErrorMessage(const OpenError& error);

// Between the document's CR LF lines and a text box's LF lines.
QString ToEditorText(const std::string& text);
std::string FromEditorText(const QString& text);

}  // namespace tenvora
