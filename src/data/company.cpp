/*
 * Reads and writes two small setup files: Company.Dat's four letterhead values and Employ.Dat's
 * list of employee names. Writes that replace a whole file go through ReplaceFile, directly or via
 * WriteRecordFile, so a crash leaves either the old content or the new. Adding one employee
 * appends a single record instead of rewriting the list.
 */
#include "data/company.h"

#include "data/file_store.h"
#include "data/record_file.h"

namespace tenvora {

// Returns false at the first item that cannot be read, and the loop then touches none of the later
// fields.
bool LoadCompanyInfo(const DataDir& dir, CompanyInfo& info) {
  RecordReader reader;
  if (!reader.Open(dir.Resolve("Company.Dat"))) return false;
  for (std::string* field :
       {&info.CompanyName, &info.CompanyAddress, &info.CompanyCityStateZip, &info.CompanyPhone}) {
    if (!reader.ReadItem(*field)) return false;
  }
  return true;
}

bool SaveCompanyInfo(const DataDir& dir, const CompanyInfo& info, std::string* error,
                     std::string* warning) {
  return WriteRecordFile(
      dir, "Company.Dat",
      {{info.CompanyName}, {info.CompanyAddress}, {info.CompanyCityStateZip}, {info.CompanyPhone}},
      error, warning);
}

bool WriteEmptyCompanyFile(const DataDir& dir, std::string* error, std::string* warning) {
  std::string bytes;
  // Four raw empty lines, one for each CompanyInfo value, rather than four quoted records like
  // SaveCompanyInfo writes.
  for (int i = 0; i < 4; ++i) bytes += EncodeBareLine("");
  return ReplaceFile(dir.Resolve("Company.Dat"), bytes, dir.Resolve(TempNameFor("Company.Dat")),
                     error, warning);
}

std::vector<std::string> ReadEmployees(const DataDir& dir) {
  return ReadAllItems(dir.Resolve("Employ.Dat"));
}

bool AppendEmployee(const DataDir& dir, const std::string& name, std::string* error,
                    std::string* warning) {
  // Only the new record is written; on a failed append AppendToFile cuts the file back, so the
  // existing names survive.
  return AppendToFile(dir.Resolve("Employ.Dat"), EncodeRecord({name}), error, warning);
}

bool WriteEmployees(const DataDir& dir, const std::vector<std::string>& names, std::string* error,
                    std::string* warning) {
  std::vector<Record> records;
  // The whole file is rewritten in the given order, so duplicates or a new order land exactly as
  // passed.
  for (const std::string& name : names) records.push_back({name});
  return WriteRecordFile(dir, "Employ.Dat", records, error, warning);
}

}  // namespace tenvora
