#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/record_file.h"

namespace tenvora {

// The records of a file about to be rewritten whole. A file that does not exist counts as
// empty; one that exists but cannot be read gives false (and `error`), so that the caller
// never writes a file it could not read first.
bool ReadRecordsForRewrite(const DataDir& dir, std::string_view name, std::size_t count,
                           std::vector<Record>& records, std::string& error);

}  // namespace tenvora
