#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_dir.h"

class QWidget;

namespace tenvora {

class Dialogs;

// The path proposed for an export named `name`: `name` made a safe file name (see
// SafeFileName), with ".csv", in the data folder.
QString ProposedCsvPath(const DataDir& data_dir, std::string_view name);

// Writes `csv` as the file at `path`, crash-safely (through a temporary file beside it):
// a write that fails leaves a file already there as it was. False with `error` filled on
// failure.
bool WriteCsvFile(const QString& path, std::string_view csv, std::string* error = nullptr);

// "Export to CSV": asks for the file name (proposing `name` in the data folder), then
// composes the text and writes it. `compose` gives the text, or nothing when it could not be
// made (it has said why). A failed write is told. True when the file was written; false when
// the question was cancelled (nothing is composed or written), composing failed or the
// write failed.
bool ExportCsv(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir, std::string_view name,
               const std::function<std::optional<std::string>()>& compose);

}  // namespace tenvora
