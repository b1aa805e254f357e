#pragma once

#include <string>
#include <utility>

namespace tenvora {

struct Document;

// Where a finished document goes when it is printed rather than previewed.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void Print(const Document& document) = 0;

  // A command that prints a job per unit or tenant brackets its jobs with these, so that a
  // printer that cannot print them (no printer: a PDF file instead) can gather them into one
  // file named `title` and tell the user once. Jobs still arrive one by one through Print.
  // Batches may nest; only the outermost counts.
  virtual void BeginBatch(std::string title) { (void)title; }
  virtual void EndBatch() {}
};

// Holds a batch open for a scope: the per-unit code keeps calling Print as it always did.
class PrintBatch {
 public:
  PrintBatch(Printer& printer, std::string title) : printer_(&printer) {
    printer.BeginBatch(std::move(title));
  }
  ~PrintBatch() { End(); }
  PrintBatch(const PrintBatch&) = delete;
  PrintBatch& operator=(const PrintBatch&) = delete;

  // Ends the batch before the scope does (to tell the user after a window has closed).
  void End() {
    if (printer_) printer_->EndBatch();
    printer_ = nullptr;
  }

 private:
  Printer* printer_;
};

}  // namespace tenvora
