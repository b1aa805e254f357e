#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/owner_records.h"
#include "data/save_result.h"

namespace tenvora {

// The owners (PropOwn.dat) and the phone book (Crewlist.dat) keep the same 12-field
// ContactRecord, keyed by Name (exactly, capitals count), and the same rules; these work on
// either file.

// A window holds at most this many people of one file.
inline constexpr std::size_t kMaxContacts = 500;

inline constexpr std::string_view kOwnersFile = "PropOwn.dat";
inline constexpr std::string_view kPhoneBookFile = "Crewlist.dat";

struct ContactList {
  std::vector<ContactRecord> contacts;  // at most kMaxContacts, in file order
  bool readable = true;                 // false: the file could not be read (or is missing)
  bool over_limit = false;              // the file holds more than kMaxContacts people
};
ContactList ReadContactList(const DataDir& dir, std::string_view file_name);

// The first person of that name: the one a save replaces, so the one a window shows.
std::optional<ContactRecord> FirstContactNamed(const std::vector<ContactRecord>& contacts,
                                               std::string_view name);

struct ContactSaveResult {
  bool ok = true;
  std::string error;
  bool added = false;  // a new person was appended (the window adds the name to its list)
  bool full = false;   // refused: the file already holds kMaxContacts people
  // Saved, but the folder could not be flushed: the reason, for UnconfirmedSaveMessage.
  std::string warning;
};
// The first person whose Name equals the record's Name takes the record's fields; when there
// is none the record is appended, unless the file already holds kMaxContacts people. The
// whole file is read and rewritten, every person kept, however many there are. A file that
// is there but cannot be read is left alone and the save fails.
ContactSaveResult SaveContact(const DataDir& dir, std::string_view file_name,
                              const ContactRecord& contact);

// Leaves out the first person whose Name equals `name`; no match leaves the file as it was.
SaveResult DeleteContact(const DataDir& dir, std::string_view file_name, std::string_view name);

}  // namespace tenvora
