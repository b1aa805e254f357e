#include "statements/ofx_statement.h"

#include <libofx/libofx.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "common/codepage.h"
#include "data/io_faults.h"

namespace tenvora {
namespace {

struct OfxCollect {
  Statement statement;
  // Transactions of the file in order, with what libofx could not read in them.
  std::vector<bool> readable;
  bool saw_statement = false;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The text as libofx hands it: UTF-8 when it converted the file's character set; a file that
// declared none may still hold Windows-1252 bytes, which are taken as such.
std::string TextOf(const char* text) {
  std::string_view bytes(text);
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (!NextUtf8CodePoint(bytes, &i)) return Cp1252ToUtf8(bytes);
  }
  std::string out(bytes);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  while (!out.empty() && (out.front() == ' ' || out.front() == '\t')) out.erase(0, 1);
  return out;
}

int OnTransaction(const OfxTransactionData data, void* user) {
  auto* collect = static_cast<OfxCollect*>(user);
  StatementLine line;
  bool ok = data.amount_valid && data.date_posted_valid;
  if (data.date_posted_valid) {
    const std::time_t when = data.date_posted;
    std::tm local{};
    if (localtime_r(&when, &local)) {
      line.date = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    } else {
      ok = false;
    }
  }
  if (data.amount_valid) line.amount = Money::FromDouble(data.amount);
  if (data.name_valid) line.name = TextOf(data.name);
  if (data.memo_valid) line.memo = TextOf(data.memo);
  if (line.name.empty() && data.payee_id_valid) line.name = TextOf(data.payee_id);
  if (data.fi_id_valid) line.bank_id = TextOf(data.fi_id);
  if (data.account_id_valid && collect->statement.account.empty()) {
    collect->statement.account = TextOf(data.account_id);
  }
  collect->statement.lines.push_back(std::move(line));
  collect->readable.push_back(ok);
  return 0;
}

int OnStatement(const OfxStatementData data, void* user) {
  auto* collect = static_cast<OfxCollect*>(user);
  collect->saw_statement = true;
  if (data.account_id_valid && collect->statement.account.empty()) {
    collect->statement.account = TextOf(data.account_id);
  }
  return 0;
}

// Each <STMTTRN> of the file in order: the line it starts on, and whether its posted date and
// amount are written as OFX writes them. libofx reads what it is given leniently ("lots" as an
// amount of 0), so the texts are checked here before its reading is trusted.
struct TransactionPlace {
  int line = 1;
  bool well_formed = true;
};

// The value of an element in a transaction's text: up to the next tag or line end, trimmed.
std::string_view ElementValue(std::string_view lower_block, std::string_view block,
                              std::string_view tag) {
  const std::size_t at = lower_block.find(tag);
  if (at == std::string_view::npos) return {};
  std::size_t begin = at + tag.size();
  std::size_t end = begin;
  while (end < block.size() && block[end] != '<' && block[end] != '\r' && block[end] != '\n') {
    ++end;
  }
  while (begin < end && (block[begin] == ' ' || block[begin] == '\t')) ++begin;
  while (end > begin && (block[end - 1] == ' ' || block[end - 1] == '\t')) --end;
  return block.substr(begin, end - begin);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool WellFormedAmount(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (char c : text) {
    if (IsDigit(c)) {
      digits = true;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// YYYYMMDD, then optionally a time and a zone, which libofx reads.
bool WellFormedDate(std::string_view text) {
  if (text.size() < 8) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (!IsDigit(text[i])) return false;
  }
  auto number = [&](std::size_t at, std::size_t n) {
    int value = 0;
    for (std::size_t i = at; i < at + n; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  return IsValidDate(number(0, 4), number(4, 2), number(6, 2));
}

std::vector<TransactionPlace> TransactionPlaces(std::string_view bytes) {
  std::vector<TransactionPlace> places;
  const std::string lower = Lower(bytes);
  int line = 1;
  std::size_t counted = 0;
  std::size_t at = lower.find("<stmttrn>");
  while (at != std::string::npos) {
    line += static_cast<int>(std::count(lower.begin() + static_cast<std::ptrdiff_t>(counted),
                                        lower.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted = at;
    const std::size_t next = lower.find("<stmttrn>", at + 9);
    const std::size_t end = std::min(next, lower.find("</stmttrn>", at));
    const std::size_t size = (end == std::string::npos ? lower.size() : end) - at;
    const std::string_view lower_block = std::string_view(lower).substr(at, size);
    const std::string_view block = bytes.substr(at, size);
    TransactionPlace place;
    place.line = line;
    place.well_formed = WellFormedAmount(ElementValue(lower_block, block, "<trnamt>")) &&
                        WellFormedDate(ElementValue(lower_block, block, "<dtposted>"));
    places.push_back(place);
    at = next;
  }
  return places;
}

// libofx prints its progress and complaints on the console unless told not to.
void QuietLibofx() {
  ofx_PARSER_msg = 0;
  ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = 0;
  ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
  ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
  ofx_show_position = 0;
}

}  // namespace

bool LooksLikeOfx(std::string_view bytes) {
  const std::string head = Lower(bytes.substr(0, 4096));
  return head.find("<ofx>") != std::string::npos || head.find("ofxheader") != std::string::npos;
}

StatementRead ReadOfxStatement(const std::filesystem::path& path, const std::string& file) {
  StatementRead read;
  std::string bytes;
  std::string error;
  // A statement is a few hundred kilobytes; anything near this size is no statement.
  constexpr std::size_t kMaxStatementBytes = std::size_t{256} << 20;
  if (!ReadFileBytes(path, kMaxStatementBytes, &bytes, &error)) {
    read.error = error;
    return read;
  }
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
    read.error = StatementError(file, 1, "the file is empty");
    return read;
  }
  if (!LooksLikeOfx(bytes)) {
    read.error = StatementError(file, 1, "this is not an OFX or QFX bank statement");
    return read;
  }
  QuietLibofx();
  OfxCollect collect;
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_transaction_cb(context, OnTransaction, &collect);
  ofx_set_statement_cb(context, OnStatement, &collect);
  libofx_proc_file(context, path.c_str(), OFX);
  libofx_free_context(context);

  if (!collect.saw_statement && collect.statement.lines.empty()) {
    read.error = StatementError(file, 1, "this is not an OFX or QFX bank statement");
    return read;
  }
  const std::vector<TransactionPlace> places = TransactionPlaces(bytes);
  if (collect.statement.lines.empty()) {
    read.error = StatementError(file, places.empty() ? 1 : places.front().line,
                                "the statement holds no transactions");
    return read;
  }
  for (std::size_t i = 0; i < collect.statement.lines.size(); ++i) {
    StatementLine& line = collect.statement.lines[i];
    const bool placed = i < places.size();
    line.line = placed ? places[i].line : 1;
    if (!collect.readable[i] || (placed && !places[i].well_formed)) {
      read.error =
          StatementError(file, line.line, "the transaction's date or amount cannot be read");
      return read;
    }
  }
  read.statement = std::move(collect.statement);
  read.ok = true;
  return read;
}

}  // namespace tenvora
