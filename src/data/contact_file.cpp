/*
 * Reads, saves and deletes people in either contact file, matching each person by exact Name. A
 * save or delete reads every record with ReadRecordsForRewrite, changes the first match in memory,
 * then rewrites the whole file through WriteRecordFile. A read failure stops the call before
 * anything is written.
 */
#include "data/contact_file.h"

#include "data/file_store.h"
#include "data/record_edit.h"

namespace tenvora {

ContactList ReadContactList(const DataDir& dir, std::string_view file_name) {
  ContactList list;
  list.contacts = ReadContacts(dir, file_name, &list.readable);
  // Only the list shown is cut: 503 people in the file give 500 here with over_limit set, and the
  // file is left as it is.
  if (list.contacts.size() > kMaxContacts) {
    list.contacts.resize(kMaxContacts);
    list.over_limit = true;
  }
  return list;
}

std::optional<ContactRecord> FirstContactNamed(const std::vector<ContactRecord>& contacts,
                                               std::string_view name) {
  // Exact, case-sensitive scan; with a duplicated name the earliest wins, the same one SaveContact
  // overwrites.
  for (const ContactRecord& contact : contacts) {
    if (contact.Name == name) return contact;
  }
  return std::nullopt;
}

ContactSaveResult SaveContact(const DataDir& dir, std::string_view file_name,
                              const ContactRecord& contact) {
  ContactSaveResult result;
  std::vector<Record> records;
  // Returning here, before any write, means a file that cannot be read is never replaced by a
  // partial list.
  if (!ReadRecordsForRewrite(dir, file_name, ContactRecord::kFieldCount, records, result.error)) {
    result.ok = false;
    return result;
  }
  bool found = false;
  for (Record& fields : records) {
    if (fields[0] == contact.Name) {
      fields = contact.ToRecord();
      found = true;
      break;
    }
  }
  if (!found) {
    // The limit is checked only for a new name, so an existing person in a file already over 500
    // can still be updated.
    if (records.size() >= kMaxContacts) {
      result.ok = false;
      result.full = true;
      result.error =
          std::string(file_name) + " already holds " + std::to_string(kMaxContacts) + " entries";
      return result;
    }
    records.push_back(contact.ToRecord());
    result.added = true;
  }
  if (!WriteRecordFile(dir, file_name, records, &result.error, &result.warning)) {
    // Cleared so the window does not add a name to its list that never reached the file.
    result.ok = false;
    result.added = false;
  }
  return result;
}

SaveResult DeleteContact(const DataDir& dir, std::string_view file_name, std::string_view name) {
  std::vector<Record> records;
  std::string error;
  if (!ReadRecordsForRewrite(dir, file_name, ContactRecord::kFieldCount, records, error)) {
    return SaveResult::Failed(error);
  }
  for (auto it = records.begin(); it != records.end(); ++it) {
    // Only the first match is erased, and the erased iterator is never advanced because every path
    // from here returns.
    if ((*it)[0] == name) {
      records.erase(it);
      std::string warning;
      if (!WriteRecordFile(dir, file_name, records, &error, &warning)) {
        return SaveResult::Failed(error);
      }
      return SaveResult::SavedWithWarning(warning);
    }
  }
  // No match: nothing is written and no warning is given.
  return SaveResult::Ok();
}

}  // namespace tenvora
