#pragma once

#include <vector>

#include "surface/document.h"
#include "surface/printer.h"

namespace tenvora {

// For tests: keeps a copy of every document printed, in order.
class CapturingPrinter : public Printer {
 public:
  void Print(const Document& document) override { printed_.push_back(document); }
  const std::vector<Document>& Printed() const { return printed_; }
  const Document& Last() const { return printed_.back(); }
  void Clear() { printed_.clear(); }

 private:
  std::vector<Document> printed_;
};

}  // namespace tenvora
