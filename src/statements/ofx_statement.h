#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "statements/statement.h"

namespace tenvora {

// Whether the bytes are an OFX or QFX file (version 1 SGML with its "OFXHEADER:" lines, or
// version 2 XML): they hold an <OFX> element near the start.
bool LooksLikeOfx(std::string_view bytes);

// The bank statement of an OFX/QFX file, read through libofx: each transaction's posted date,
// name (payee), memo, signed amount and the bank's id (FITID). `file` names it in messages.
// A file that is no statement, or a transaction without a readable date or amount, gives the
// message and no statement.
StatementRead ReadOfxStatement(const std::filesystem::path& path, const std::string& file);

}  // namespace tenvora
