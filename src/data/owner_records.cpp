/*
 * Maps owner contacts and unit-owner lines to and from the positional fields of their record
 * files, and wraps the contact-file routines for PropOwn.dat. Each field list gives the member for
 * each column in order, so ToRecord, FromRecord and the readers share one layout. Unit lookups
 * read all of PropUnit.dat on every call and scan it, and SaveUnitOwner rewrites the file through
 * RewriteRecordFile.
 */
#include "data/owner_records.h"

#include "data/contact_file.h"
#include "data/file_store.h"
#include "data/record_fields.h"

namespace tenvora {
namespace {

constexpr std::string_view kUnitOwnerFile = "PropUnit.dat";

// A member's position in this list is its column in the file: Name is field 0 and KnownFor field
// 11, which makes the 12 of kFieldCount.
FieldList<ContactRecord, ContactRecord::kFieldCount> ContactFields() {
  return {&ContactRecord::Name,     &ContactRecord::Address, &ContactRecord::City,
          &ContactRecord::State,    &ContactRecord::Zip,     &ContactRecord::Phone,
          &ContactRecord::Comments, &ContactRecord::EMail,   &ContactRecord::Employer,
          &ContactRecord::Birthday, &ContactRecord::Company, &ContactRecord::KnownFor};
}

FieldList<UnitOwnerRecord, UnitOwnerRecord::kFieldCount> UnitOwnerFields() {
  // UnitId is field 0, which SaveUnitOwner's match reads directly as fields[0].
  return {&UnitOwnerRecord::UnitId, &UnitOwnerRecord::OwnerName, &UnitOwnerRecord::MgmtFee};
}

}  // namespace

Record ContactRecord::ToRecord() const { return ToFields(*this, ContactFields()); }
ContactRecord ContactRecord::FromRecord(const Record& fields) {
  return FromFields(fields, ContactFields());
}
Record UnitOwnerRecord::ToRecord() const { return ToFields(*this, UnitOwnerFields()); }
UnitOwnerRecord UnitOwnerRecord::FromRecord(const Record& fields) {
  return FromFields(fields, UnitOwnerFields());
}

const std::vector<std::string>& KnownForCategories() {
  // Built once on the first call and returned by reference, so every caller shares one vector.
  static const std::vector<std::string> kCategories = {
      "Misc",         "Carpet",    "Paint",     "Plumbing", "AC/Heating",
      "Telehone",     "Computer",  "Insurance", "Taxes",    "Carpentry",
      "Misc Repairs", "Landscape", "Friend",    "Tenant",   "Accounting"};
  return kCategories;
}

const std::vector<std::string>& PhoneBookTrades() {
  static const std::vector<std::string> kTrades = {
      "AC/Heating", "Accounting", "Appliance",    "Carpentry", "Carpet",
      "Computer",   "Cleaning",   "Electrical",   "Friend",    "Insurance",
      "Landscape",  "Lawn Care",  "Locks",        "Misc",      "Misc Repairs",
      "Moving",     "Paint",      "Pest Control", "Plumbing",  "Roofing",
      "Taxes",      "Telephone",  "Tenant",       "Wallpaper", "Windows/Doors"};
  return kTrades;
}

std::vector<ContactRecord> ReadContacts(const DataDir& dir, std::string_view file_name,
                                        bool* readable) {
  std::vector<ContactRecord> contacts;
  for (RecordTable::View fields : ReadAllRecords(dir.Resolve(file_name), ContactRecord::kFieldCount,
                                                 ReadFailure::kIgnore, readable)) {
    // Each view becomes an owned ContactRecord with the same column layout that
    // ContactRecord::FromRecord uses.
    contacts.push_back(FromFields(fields, ContactFields()));
  }
  return contacts;
}

// The owners are one contact file among others; only the limit's message is their own.
static_assert(kMaxOwners == kMaxContacts);

OwnerList ReadOwners(const DataDir& dir) {
  ContactList list = ReadContactList(dir, kOwnersFile);
  // readable and over_limit pass through unchanged from the contact list.
  return {std::move(list.contacts), list.readable, list.over_limit};
}

OwnerSaveResult SaveOwner(const DataDir& dir, const OwnerRecord& owner) {
  ContactSaveResult saved = SaveContact(dir, kOwnersFile, owner);
  // The generic full message is replaced by one naming PropOwn.dat and the limit, such as
  // "PropOwn.dat already holds 500 owners".
  if (saved.full)
    saved.error = "PropOwn.dat already holds " + std::to_string(kMaxOwners) + " owners";
  return {saved.ok, std::move(saved.error), saved.added, saved.full, std::move(saved.warning)};
}

SaveResult DeleteOwner(const DataDir& dir, std::string_view name) {
  return DeleteContact(dir, kOwnersFile, name);
}

std::vector<UnitOwnerRecord> ReadUnitOwners(const DataDir& dir, bool* readable) {
  std::vector<UnitOwnerRecord> lines;
  for (RecordTable::View fields :
       ReadAllRecords(dir.Resolve(kUnitOwnerFile), UnitOwnerRecord::kFieldCount,
                      ReadFailure::kIgnore, readable)) {
    lines.push_back(FromFields(fields, UnitOwnerFields()));
  }
  return lines;
}

// Reads the whole file on each call; a unit that appears twice returns its first line.
std::optional<UnitOwnerRecord> FindUnitOwner(const DataDir& dir, std::string_view unit_id) {
  for (UnitOwnerRecord& line : ReadUnitOwners(dir)) {
    if (line.UnitId == unit_id) return std::move(line);
  }
  return std::nullopt;
}

std::vector<std::string> UnitsOfOwner(const DataDir& dir, std::string_view owner_name) {
  std::vector<std::string> units;
  for (UnitOwnerRecord& line : ReadUnitOwners(dir)) {
    // The comparison is exact and case-sensitive, and each matching line adds its UnitId,
    // duplicates included.
    if (line.OwnerName == owner_name) units.push_back(std::move(line.UnitId));
  }
  return units;
}

SaveResult SaveUnitOwner(const DataDir& dir, const UnitOwnerRecord& line) {
  std::string error;
  std::string warning;
  if (!RewriteRecordFile(
          dir, kUnitOwnerFile, UnitOwnerRecord::kFieldCount,
          [&](const Record& fields) { return fields[0] == line.UnitId; }, line.ToRecord(), &error,
          &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

}  // namespace tenvora
