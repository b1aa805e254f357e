#pragma once

#include <string>
#include <vector>

#include "data/data_dir.h"

namespace tenvora {

// The landlord's own name, address and phone: the head of every letterhead. Company.Dat
// holds the four values in this order.
struct CompanyInfo {
  std::string CompanyName;
  std::string CompanyAddress;
  std::string CompanyCityStateZip;
  std::string CompanyPhone;
};

// Reads Company.Dat's four items. A missing, empty or short file leaves the values not read
// empty; false then.
bool LoadCompanyInfo(const DataDir& dir, CompanyInfo& info);

// The writers below return true once the new content is in place; `warning` then gets the
// reason when the folder could not be flushed (see ReplaceFile).

// Company.Dat as four one-field records (each value in double quotes).
bool SaveCompanyInfo(const DataDir& dir, const CompanyInfo& info, std::string* error = nullptr,
                     std::string* warning = nullptr);

// Company.Dat as four empty bare lines: what the setup window writes when the file cannot
// supply four values.
bool WriteEmptyCompanyFile(const DataDir& dir, std::string* error = nullptr,
                           std::string* warning = nullptr);

// Employ.Dat: one name per line as a one-field record.
std::vector<std::string> ReadEmployees(const DataDir& dir);
bool AppendEmployee(const DataDir& dir, const std::string& name, std::string* error = nullptr,
                    std::string* warning = nullptr);
bool WriteEmployees(const DataDir& dir, const std::vector<std::string>& names,
                    std::string* error = nullptr, std::string* warning = nullptr);

}  // namespace tenvora
