#pragma once

namespace tenvora {

struct Document;

// Where a finished document goes when it is printed rather than previewed.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void Print(const Document& document) = 0;
};

}  // namespace tenvora
