#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/save_result.h"

namespace tenvora {

// The 12-field person record of PropOwn.dat (property owners) and Crewlist.dat (the phone
// book). Name is the key.
struct ContactRecord {
  static constexpr std::size_t kFieldCount = 12;

  std::string Name;
  std::string Address;
  std::string City;
  std::string State;
  std::string Zip;
  std::string Phone;
  std::string Comments;
  std::string EMail;
  std::string Employer;
  std::string Birthday;
  std::string Company;
  std::string KnownFor;

  Record ToRecord() const;
  static ContactRecord FromRecord(const Record& fields);
  friend bool operator==(const ContactRecord&, const ContactRecord&) = default;
};

// A property owner: one ContactRecord of PropOwn.dat.
using OwnerRecord = ContactRecord;

// One line of PropUnit.dat: a unit's owner and management fee ("$35.00", "35%").
struct UnitOwnerRecord {
  static constexpr std::size_t kFieldCount = 3;

  std::string UnitId;
  std::string OwnerName;
  std::string MgmtFee;

  Record ToRecord() const;
  static UnitOwnerRecord FromRecord(const Record& fields);
  friend bool operator==(const UnitOwnerRecord&, const UnitOwnerRecord&) = default;
};

// The categories offered for KnownFor, in their stored order (the owners window sorts them).
const std::vector<std::string>& KnownForCategories();
// The phone book's trades, in the order its drop-downs show them.
const std::vector<std::string>& PhoneBookTrades();

// Every reader holds at most this many owners.
inline constexpr std::size_t kMaxOwners = 500;

// Any file of ContactRecords (PropOwn.dat, Crewlist.dat), in file order; a short last record
// is kept with its missing fields empty.
std::vector<ContactRecord> ReadContacts(const DataDir& dir, std::string_view file_name,
                                        bool* readable = nullptr);

struct OwnerList {
  std::vector<OwnerRecord> owners;  // at most kMaxOwners
  bool readable = true;             // false: PropOwn.dat could not be read
  bool over_limit = false;          // the file holds more owners than kMaxOwners
};
// PropOwn.dat as the windows load it. A window that needs to say so shows "Can not open
// propown.dat for input" when the file is unreadable or over the limit.
OwnerList ReadOwners(const DataDir& dir);

struct OwnerSaveResult {
  bool ok = true;
  std::string error;
  bool added = false;  // a new owner was appended (the window adds the name to its list)
  bool full = false;   // refused: the file already holds kMaxOwners owners
  // Saved, but the folder could not be flushed: the reason, for UnconfirmedSaveMessage.
  std::string warning;
};
// The first owner whose Name equals the record's Name exactly takes its fields 2 to 12; when
// there is none the record is appended. PropOwn.dat is rewritten whole.
OwnerSaveResult SaveOwner(const DataDir& dir, const OwnerRecord& owner);
// Leaves out the first owner whose Name equals `name` exactly; no match leaves the file as
// it was.
SaveResult DeleteOwner(const DataDir& dir, std::string_view name);

// PropUnit.dat in file order.
std::vector<UnitOwnerRecord> ReadUnitOwners(const DataDir& dir, bool* readable = nullptr);
// The first line of that unit; none when it was never saved.
std::optional<UnitOwnerRecord> FindUnitOwner(const DataDir& dir, std::string_view unit_id);
// Every UnitId whose OwnerName equals `owner_name` exactly, in file order.
std::vector<std::string> UnitsOfOwner(const DataDir& dir, std::string_view owner_name);
// The units window's save: the line of that UnitId is replaced, or one is added at the end;
// rewritten through "Prop.Tmp".
SaveResult SaveUnitOwner(const DataDir& dir, const UnitOwnerRecord& line);

}  // namespace tenvora
