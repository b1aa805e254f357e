#pragma once

#include <string>
#include <vector>

#include "common/date.h"
#include "common/money.h"

namespace tenvora {

// One line of a bank statement as the bank gives it, texts in UTF-8.
struct StatementLine {
  Date date;
  std::string name;  // the payee or payer as the bank writes it
  std::string memo;
  Money amount;         // money in positive, money out negative
  std::string bank_id;  // the bank's own transaction id (OFX FITID); empty in a CSV
  int line = 0;         // where the line stands in the file, from 1
};

struct Statement {
  std::string account;  // the bank account the statement is of, when the file names it
  std::vector<StatementLine> lines;
};

// A statement read from a file, or the reason it could not be: a message naming the file and
// the line, ready to show.
struct StatementRead {
  bool ok = false;
  std::string error;
  Statement statement;
};

// "<file>, line <n>: <what>. Nothing was imported."
std::string StatementError(const std::string& file, int line, const std::string& what);

}  // namespace tenvora
