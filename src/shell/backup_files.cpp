#include "shell/backup_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <system_error>

#include "data/change_journal.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/register_journal.h"
#include "shell/replace_journal.h"

namespace tenvora {
namespace fs = std::filesystem;

namespace {

// Data files with fixed names beyond the nineteen: matched without regard to case, like them.
constexpr std::string_view kOtherNamedFiles[] = {"PropUnit.dat", "UnitDetl.Dat", "CreditList.Dat",
                                                 "FeeList.Dat",  "DepList.Dat",  "Checks.Lst",
                                                 "Deposit.Lst"};

constexpr std::string_view kDataExtensions[] = {".dat", ".lst", ".log", ".wrk", ".idx"};

// The temporary names beside a target: a new copy waiting for its rename, and (in a backup
// folder) the old file moved aside until the new backup stands whole. Neither ends in a data
// extension, so neither is ever taken for a data file. When the target's name is so long that
// the suffix would pass the file system's limit, a short numbered name serves instead.
constexpr std::string_view kStagedSuffix = ".Copy.Tmp";
constexpr std::string_view kStagedShortStem = "Tenvora copy ";
constexpr std::string_view kAsideSuffix = ".Old.Tmp";
constexpr std::string_view kAsideShortStem = "Tenvora old ";

FreeSpaceProbe& SpaceProbe() {
  static FreeSpaceProbe probe;
  return probe;
}

std::optional<std::uint64_t> FreeBytes(const fs::path& folder) {
  if (SpaceProbe()) return SpaceProbe()(folder);
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

BackupResult Failed(std::string status, std::string error) {
  BackupResult result;
  result.ok = false;
  result.failed_status = std::move(status);
  result.error = std::move(error);
  return result;
}

std::uint64_t SizeOf(const fs::path& path) {
  struct stat info {};
  if (io::Stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

std::size_t NameLimit(const fs::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string TemporaryName(const std::string& target, std::string_view suffix,
                          std::string_view short_stem, std::size_t index, std::size_t limit) {
  std::string name = target + std::string(suffix);
  if (name.size() <= limit) return name;
  return std::string(short_stem) + std::to_string(index + 1) + ".Tmp";
}

// ---- What is copied -----------------------------------------------------------------------

bool EndsWithIgnoreCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualsIgnoreCase(text.substr(text.size() - end.size()), end);
}

bool IsFixedName(std::string_view name) {
  return std::any_of(
      BackupFixedFiles().begin(), BackupFixedFiles().end(),
      [&](const BackupFixedFile& file) { return EqualsIgnoreCase(file.name, name); });
}

bool IsOtherNamedFile(std::string_view name) {
  return std::any_of(std::begin(kOtherNamedFiles), std::end(kOtherNamedFiles),
                     [&](std::string_view known) { return EqualsIgnoreCase(known, name); });
}

// The spelling a file new to the data folder gets: the first-run name when it has one.
std::string NewNameFor(std::string_view name) {
  for (std::string_view first_run : FirstRunFiles()) {
    if (EqualsIgnoreCase(first_run, name)) return std::string(first_run);
  }
  return std::string(name);
}

const FolderEntry* FindExact(const std::vector<FolderEntry>& entries, std::string_view name) {
  for (const FolderEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// As DataDir::Resolve, over a listing already made: the exact name, else the first name in
// name order that matches without regard to case.
const FolderEntry* FindAnyCase(const std::vector<FolderEntry>& entries, std::string_view name) {
  if (const FolderEntry* exact = FindExact(entries, name)) return exact;
  for (const FolderEntry& entry : entries) {
    if (EqualsIgnoreCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

// One file to copy: its name in the source folder, its name in the destination, whether a
// regular file stands there now, and the status text shown while it is copied.
struct PlannedCopy {
  std::string source;
  std::string target;
  bool replaces_file = false;
  std::string status;
};

std::vector<PlannedCopy> PlanCopies(const std::vector<FolderEntry>& source,
                                    const std::vector<FolderEntry>& destination, bool restoring) {
  const std::string verb = restoring ? "Restoring up " : "Backing up ";
  std::vector<PlannedCopy> plan;
  auto add = [&](std::string from, const FolderEntry* existing, std::string new_name,
                 std::string status) {
    PlannedCopy copy{std::move(from), existing ? existing->name : std::move(new_name),
                     existing && existing->regular, std::move(status)};
    plan.push_back(std::move(copy));
  };
  for (const BackupFixedFile& file : BackupFixedFiles()) {
    const FolderEntry* from = FindAnyCase(source, file.name);
    add(from ? from->name : std::string(file.name), FindAnyCase(destination, file.name),
        restoring ? NewNameFor(file.name) : std::string(file.name), verb + std::string(file.label));
  }
  // Of several spellings of one named file, only the one the case-blind lookup picks goes.
  std::vector<std::string> named_done;
  for (const FolderEntry& entry : source) {
    if (!entry.regular || !IsBackupDataFile(entry.name) || IsFixedName(entry.name)) continue;
    if (IsOtherNamedFile(entry.name)) {
      if (std::any_of(named_done.begin(), named_done.end(), [&](const std::string& done) {
            return EqualsIgnoreCase(done, entry.name);
          })) {
        continue;
      }
      named_done.push_back(entry.name);
      const FolderEntry* from = FindAnyCase(source, entry.name);
      add(from->name, FindAnyCase(destination, entry.name), from->name, verb + from->name);
      continue;
    }
    add(entry.name, FindExact(destination, entry.name), entry.name, verb + entry.name);
  }
  return plan;
}

// The renames' order: Rent.Idx last, so a backup folder only gets one once all else is there.
std::vector<std::size_t> RenameOrder(const std::vector<PlannedCopy>& plan) {
  std::vector<std::size_t> order(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) order[i] = i;
  std::stable_partition(order.begin(), order.end(), [&](std::size_t i) {
    return !EqualsIgnoreCase(plan[i].target, "Rent.Idx");
  });
  return order;
}

std::string UnfinishedBackupError(const fs::path& folder) {
  return "The backup in " + folder.string() +
         " was cut short while it replaced the old one in place; back up into it again first";
}

// A backup in place: each old file is overwritten in turn. The folder's journal says a
// backup is under way until the last file is written, so no restore reads it half done.
BackupResult BackUpInPlace(const fs::path& data_folder, const JournalPlace& place,
                           const std::vector<PlannedCopy>& plan, const BackupProgress& progress) {
  std::string error;
  ReplaceJournal in_place;
  in_place.state = JournalState::kInPlace;
  if (!WriteJournal(place, in_place, &error)) return Failed({}, error);
  for (const PlannedCopy& copy : plan) {
    if (progress) progress(copy.status);
    if (!CopyStep("stage " + copy.target, data_folder / copy.source, place.root / copy.target,
                  &error)) {
      return Failed(copy.status, error);
    }
  }
  BackupResult result;
  std::string flush_error;
  if (!FlushFolder(place.root, &flush_error)) result.warning = flush_error;
  if (!RemoveStep("unjournal", place.Path(), &error)) return Failed({}, error);
  if (!FlushFolder(place.root, &flush_error)) result.warning = flush_error;
  return result;
}

// The journal of a change: each planned copy's staged name, its target and where its old
// file goes (`aside_for`), in the renames' order; `statuses` gets each one's status text.
ReplaceJournal PlanJournal(
    const std::vector<PlannedCopy>& plan, const fs::path& folder,
    const std::function<std::string(const PlannedCopy&, std::size_t)>& aside_for,
    std::vector<std::string>* statuses) {
  const std::size_t limit = NameLimit(folder);
  ReplaceJournal journal;
  for (std::size_t i : RenameOrder(plan)) {
    const PlannedCopy& copy = plan[i];
    journal.entries.push_back(
        {TemporaryName(copy.target, kStagedSuffix, kStagedShortStem, i, limit), copy.target,
         copy.replaces_file ? aside_for(copy, i) : std::string()});
    statuses->push_back(copy.status);
  }
  return journal;
}

const ReplaceEntry& EntryFor(const ReplaceJournal& journal, const PlannedCopy& copy) {
  return *std::find_if(journal.entries.begin(), journal.entries.end(),
                       [&](const ReplaceEntry& entry) { return entry.target == copy.target; });
}

// The renames, once every copy is staged; a failed one names its file.
BackupResult CommitCopies(const JournalPlace& place, const ReplaceJournal& journal,
                          const std::vector<std::string>& statuses) {
  CommitResult committed = Commit(place, journal);
  if (!committed.ok) {
    return Failed(committed.at_entry ? statuses[committed.failed_entry] : std::string(),
                  committed.error);
  }
  BackupResult result;
  result.warning = committed.warning;
  return result;
}

}  // namespace

// ---- Public -------------------------------------------------------------------------------

const std::vector<BackupFixedFile>& BackupFixedFiles() {
  static const std::vector<BackupFixedFile> kFiles = {
      {"CrewList.Dat", "Crewlist.Dat"}, {"Make.Dat", "Make.Dat"},
      {"Model.Dat", "Model.Dat"},       {"Color.Dat", "Color.Dat"},
      {"State.Dat", "State.Dat"},       {"Vehicles.Dat", "Vehicles.Dat"},
      {"PropOwn.Dat", "PropOwn.Dat"},   {"Checks.Dat", "Checks.Dat"},
      {"UnitLink.Dat", "UnitLink.Dat"}, {"RentUnit.Dat", "RentUnit.Dat"},
      {"Company.Dat", "Company.Dat"},   {"Rent.Idx", "Rent.Idx"},
      {"Rentinfo.dat", "Rentinfo.dat"}, {"Explist.dat", "Explist.dat"},
      {"Rent.dat", "Rent.dat"},         {"Inclist.dat", "Inclist.dat"},
      {"Payee.dat", "Payee.dat"},       {"Employ.dat", "Employ.dat"},
      {"Oldrent.dat", "Oldrent.dat"}};
  return kFiles;
}

bool IsBackupDataFile(std::string_view name) {
  return std::any_of(std::begin(kDataExtensions), std::end(kDataExtensions),
                     [&](std::string_view extension) {
                       return name.size() > extension.size() && EndsWithIgnoreCase(name, extension);
                     });
}

bool ListFolder(const fs::path& folder, std::vector<FolderEntry>* entries, std::string* error) {
  entries->clear();
  auto fail = [&](const std::string& why) {
    entries->clear();
    *error = why;
    return false;
  };
  if (InjectedIoFault(IoCall::kListFolder, folder)) return fail(ErrnoText("Cannot list", folder));
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return fail(ErrnoText("Cannot list", folder));
  for (;;) {
    errno = 0;
    const dirent* found = ::readdir(dir);
    if (!found) {
      const int read_error = errno;
      ::closedir(dir);
      if (read_error != 0) {
        errno = read_error;
        return fail(ErrnoText("Cannot list", folder));
      }
      break;
    }
    std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    bool regular = found->d_type == DT_REG;
    if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
      struct stat info {};
      if (io::Stat(folder / name, &info) == 0) {
        regular = S_ISREG(info.st_mode);
      } else if (errno != ENOENT) {  // a dangling link is no file; anything else is unknown
        ::closedir(dir);
        return fail(ErrnoText("Cannot look at", folder / name));
      }
    }
    entries->push_back({std::move(name), regular});
  }
  std::sort(entries->begin(), entries->end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

bool DataFilesIn(const fs::path& folder, std::vector<std::string>* names, std::string* error) {
  names->clear();
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, &entries, error)) return false;
  for (FolderEntry& entry : entries) {
    if (entry.regular && IsBackupDataFile(entry.name)) names->push_back(std::move(entry.name));
  }
  return true;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

BackupResult BackUpDataFiles(const fs::path& data_folder, const fs::path& chosen_folder,
                             const BackupProgress& progress, BackupMode mode) {
  StartCommand();
  if (SameFolder(data_folder, chosen_folder)) return Failed({}, "The folder is the data folder");
  const JournalPlace place{chosen_folder, std::string(kBackupJournalName)};
  std::string error;
  const Settled settled = Settle(place, &error);
  if (settled == Settled::kFailed) return Failed({}, error);

  std::vector<FolderEntry> data_entries;
  std::vector<FolderEntry> backup_entries;
  if (!ListFolder(data_folder, &data_entries, &error) ||
      !ListFolder(chosen_folder, &backup_entries, &error)) {
    return Failed({}, error);
  }
  const std::vector<PlannedCopy> plan = PlanCopies(data_entries, backup_entries, false);
  if (mode == BackupMode::kInPlace) return BackUpInPlace(data_folder, place, plan, progress);

  std::uint64_t needed = 0;
  std::uint64_t old_backup = 0;
  for (const PlannedCopy& copy : plan) {
    needed += SizeOf(data_folder / copy.source);
    if (copy.replaces_file) old_backup += SizeOf(chosen_folder / copy.target);
  }
  if (const std::optional<std::uint64_t> free = FreeBytes(chosen_folder); free && *free < needed) {
    BackupResult result = Failed({}, "Not enough room in " + chosen_folder.string());
    result.no_room = true;
    result.needed_bytes = needed;
    result.free_bytes = *free;
    result.old_backup_bytes = old_backup;
    return result;
  }

  const std::size_t limit = NameLimit(chosen_folder);
  std::vector<std::string> statuses;
  ReplaceJournal journal = PlanJournal(
      plan, chosen_folder,
      [&](const PlannedCopy& copy, std::size_t i) {
        return TemporaryName(copy.target, kAsideSuffix, kAsideShortStem, i, limit);
      },
      &statuses);
  journal.unfinished_before = settled == Settled::kUnfinishedInPlace;
  if (!WriteJournal(place, journal, &error)) return Failed({}, error);

  auto undo = [&](BackupResult failed) {
    std::string ignored;
    UndoStaging(place, journal, &ignored);
    return failed;
  };
  // Whatever stands at an aside name (a leftover, since a settled backup removes its old
  // files) would be taken for the old file by a later settling: it goes first.
  for (const ReplaceEntry& entry : journal.entries) {
    if (!entry.aside.empty() && FindExact(backup_entries, entry.aside) &&
        !RemoveStep("remove " + entry.aside, chosen_folder / entry.aside, &error)) {
      return undo(Failed({}, error));
    }
  }
  for (const PlannedCopy& copy : plan) {
    if (progress) progress(copy.status);
    if (!CopyStep("stage " + copy.target, data_folder / copy.source,
                  chosen_folder / EntryFor(journal, copy).staged, &error)) {
      return undo(Failed(copy.status, error));
    }
  }
  if (!FlushFolder(chosen_folder, &error)) return undo(Failed({}, error));
  return CommitCopies(place, journal, statuses);
}

std::string BeforeRestoreFolderName(int year, int month, int day, int hour, int minute,
                                    int second) {
  char text[64];
  std::snprintf(text, sizeof text, "Before restore %04d-%02d-%02d %02d.%02d.%02d", year, month, day,
                hour, minute, second);
  return text;
}

BackupResult RestoreDataFiles(const fs::path& data_folder, const fs::path& chosen_folder,
                              const std::string& before_restore_name,
                              const BackupProgress& progress) {
  StartCommand();
  if (SameFolder(data_folder, chosen_folder)) return Failed({}, "The folder is the data folder");
  const JournalPlace place{data_folder, std::string(kRestoreJournalName)};
  std::string error;
  // A restore, a register change or a deposit or move-out left half done would be finished
  // over the restored files later: settle them now, and restore nothing while they cannot be.
  if (Settle(place, &error) != Settled::kClean) return Failed({}, error);
  if (SaveResult settled = RecoverRegister(DataDir(data_folder)); !settled.ok) {
    return Failed({}, settled.error);
  }
  if (SaveResult settled = SettleChangeJournal(DataDir(data_folder)); !settled.ok) {
    return Failed({}, settled.error);
  }
  // Nor is a backup read that is itself half written.
  switch (Settle({chosen_folder, std::string(kBackupJournalName)}, &error)) {
    case Settled::kClean:
      break;
    case Settled::kUnfinishedInPlace:
      return Failed({}, UnfinishedBackupError(chosen_folder));
    case Settled::kFailed:
      return Failed({}, error);
  }

  std::vector<FolderEntry> backup_entries;
  std::vector<FolderEntry> data_entries;
  if (!ListFolder(chosen_folder, &backup_entries, &error) ||
      !ListFolder(data_folder, &data_entries, &error)) {
    return Failed({}, error);
  }
  const std::vector<PlannedCopy> plan = PlanCopies(backup_entries, data_entries, true);

  // The kept folder is always a new one: an undo relies on what it holds.
  std::string keep = before_restore_name;
  for (int n = 2; FindExact(data_entries, keep); ++n) {
    keep = before_restore_name + " (" + std::to_string(n) + ")";
  }
  std::vector<std::string> statuses;
  ReplaceJournal journal = PlanJournal(
      plan, data_folder,
      [&](const PlannedCopy& copy, std::size_t) { return keep + "/" + copy.target; }, &statuses);
  journal.keep_asides = true;
  journal.made_folder = keep;
  if (!WriteJournal(place, journal, &error)) return Failed({}, error);

  auto undo = [&](BackupResult failed) {
    std::string ignored;
    UndoStaging(place, journal, &ignored);
    return failed;
  };
  const fs::path keep_path = data_folder / keep;
  if (!StepAllowed("keep")) return Failed({}, "Stopped before keep");
  if (::mkdir(keep_path.c_str(), 0755) != 0) {
    return undo(Failed({}, ErrnoText("Cannot create", keep_path)));
  }
  for (const PlannedCopy& copy : plan) {
    if (progress) progress(copy.status);
    if (!CopyStep("stage " + copy.target, chosen_folder / copy.source,
                  data_folder / EntryFor(journal, copy).staged, &error)) {
      return undo(Failed(copy.status, error));
    }
  }
  // The data files the restore leaves are copied into the kept folder too, so that restoring
  // from it brings back the folder as it was.
  for (const FolderEntry& entry : data_entries) {
    if (!entry.regular || !IsBackupDataFile(entry.name)) continue;
    if (std::any_of(plan.begin(), plan.end(), [&](const PlannedCopy& copy) {
          return copy.replaces_file && copy.target == entry.name;
        })) {
      continue;
    }
    if (!CopyStep("keep " + entry.name, data_folder / entry.name, keep_path / entry.name, &error)) {
      return undo(Failed({}, error));
    }
  }
  if (!FlushFolder(keep_path, &error) || !FlushFolder(data_folder, &error)) {
    return undo(Failed({}, error));
  }
  return CommitCopies(place, journal, statuses);
}

SaveResult SettleRestore(const DataDir& dir) {
  StartCommand();
  std::string error;
  switch (Settle({dir.Root(), std::string(kRestoreJournalName)}, &error)) {
    case Settled::kClean:
      return SaveResult::Ok();
    case Settled::kUnfinishedInPlace:
      return SaveResult::Failed((dir.Root() / kRestoreJournalName).string() + " is damaged");
    case Settled::kFailed:
      break;
  }
  return SaveResult::Failed(error);
}

SaveResult SettleBackupFolder(const fs::path& folder) {
  StartCommand();
  std::string error;
  switch (Settle({folder, std::string(kBackupJournalName)}, &error)) {
    case Settled::kClean:
      return SaveResult::Ok();
    case Settled::kUnfinishedInPlace:
      return SaveResult::Failed(UnfinishedBackupError(folder));
    case Settled::kFailed:
      break;
  }
  return SaveResult::Failed(error);
}

std::string SizeText(std::uint64_t bytes) {
  constexpr double kKilo = 1024.0;
  char text[32];
  const double value = static_cast<double>(bytes);
  if (value < kKilo * kKilo) {
    std::snprintf(text, sizeof text, "%lld KB",
                  bytes == 0 ? 0LL : std::max(1LL, std::llround(value / kKilo)));
  } else if (value < kKilo * kKilo * kKilo) {
    std::snprintf(text, sizeof text, "%.1f MB", value / (kKilo * kKilo));
  } else {
    std::snprintf(text, sizeof text, "%.1f GB", value / (kKilo * kKilo * kKilo));
  }
  return text;
}

std::string BackupRoomText(const BackupResult& result) {
  return "needs " + SizeText(result.needed_bytes) + ", " + SizeText(result.free_bytes) + " free";
}

void SetFreeSpaceProbeForTesting(FreeSpaceProbe probe) { SpaceProbe() = std::move(probe); }

}  // namespace tenvora
