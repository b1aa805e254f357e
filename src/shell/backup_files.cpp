#include "shell/backup_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "data/data_dir.h"
#include "data/file_store.h"
#include "data/register_journal.h"

namespace tenvora {
namespace fs = std::filesystem;

namespace {

// Data files with fixed names beyond the nineteen: matched without regard to case, like them.
constexpr std::string_view kOtherNamedFiles[] = {"PropUnit.dat", "UnitDetl.Dat", "CreditList.Dat",
                                                 "FeeList.Dat",  "DepList.Dat",  "Checks.Lst",
                                                 "Deposit.Lst"};

constexpr std::string_view kDataExtensions[] = {".dat", ".lst", ".log", ".wrk", ".idx"};

// The temporary names a copy goes through beside its target. Neither ends in a data
// extension, so a copy cut short is never taken for a data file.
constexpr std::string_view kStagedSuffix = ".Copy.Tmp";
constexpr std::string_view kPartSuffix = ".Copy.Tmp~";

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

// The target of a named file: the file of that name in any capitals when there is one,
// else `new_name`.
fs::path AnyCaseTarget(const fs::path& folder, std::string_view name, std::string_view new_name) {
  fs::path resolved = DataDir(folder).Resolve(name);
  std::error_code ec;
  if (fs::exists(resolved, ec)) return resolved;
  return folder / std::string(new_name);
}

std::optional<std::string> ReadBytes(const fs::path& path, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *error = "Cannot read " + path.string();
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "Cannot open " + path.string();
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "Cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

bool SyncFolder(const fs::path& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    if (fd >= 0) ::close(fd);
    *error = "Cannot flush " + folder.string();
    return false;
  }
  ::close(fd);
  return true;
}

fs::path StagedPath(const fs::path& target) {
  return target.parent_path() / (target.filename().string() + std::string(kStagedSuffix));
}

fs::path PartPath(const fs::path& target) {
  return target.parent_path() / (target.filename().string() + std::string(kPartSuffix));
}

// Copies `from` to the staged name beside `to`, flushed. The staged file is all or nothing.
bool StageCopy(const fs::path& from, const fs::path& to, std::string* error) {
  std::optional<std::string> bytes = ReadBytes(from, error);
  if (!bytes) return false;
  return ReplaceFile(StagedPath(to), *bytes, PartPath(to), error);
}

void RemoveStaged(const std::vector<BackupStep>& steps) {
  std::error_code ec;
  for (const BackupStep& step : steps) {
    fs::remove(StagedPath(step.to), ec);
    fs::remove(PartPath(step.to), ec);
  }
}

// Stages every copy in order; on failure removes what was staged and says which file.
BackupResult StageAll(const std::vector<BackupStep>& steps, const BackupProgress& progress) {
  for (const BackupStep& step : steps) {
    if (progress) progress(step.status);
    std::string error;
    if (!StageCopy(step.from, step.to, &error)) {
      RemoveStaged(steps);
      return {false, step.status, error};
    }
  }
  return {};
}

bool IsRentIdx(const BackupStep& step) {
  return EqualsIgnoreCase(step.to.filename().string(), "Rent.Idx");
}

}  // namespace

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

std::vector<std::string> DataFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string name = it->path().filename().string();
    if (IsBackupDataFile(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

std::vector<BackupStep> PlanCopies(const fs::path& data_folder, const fs::path& chosen_folder,
                                   bool restoring) {
  const fs::path& source = restoring ? chosen_folder : data_folder;
  const fs::path& destination = restoring ? data_folder : chosen_folder;
  const std::string verb = restoring ? "Restoring up " : "Backing up ";
  std::vector<BackupStep> steps;
  for (const BackupFixedFile& file : BackupFixedFiles()) {
    steps.push_back({DataDir(source).Resolve(file.name),
                     AnyCaseTarget(destination, file.name,
                                   restoring ? NewNameFor(file.name) : std::string(file.name)),
                     verb + std::string(file.label)});
  }
  // Of several spellings of one named file, only the one Resolve picks goes.
  std::vector<std::string> named_done;
  for (const std::string& name : DataFilesIn(source)) {
    if (IsFixedName(name)) continue;
    fs::path to = destination / name;
    if (IsOtherNamedFile(name)) {
      if (std::any_of(named_done.begin(), named_done.end(),
                      [&](const std::string& done) { return EqualsIgnoreCase(done, name); })) {
        continue;
      }
      named_done.push_back(name);
      fs::path from = DataDir(source).Resolve(name);
      to = AnyCaseTarget(destination, name, from.filename().string());
      steps.push_back({from, to, verb + from.filename().string()});
      continue;
    }
    steps.push_back({source / name, to, verb + name});
  }
  return steps;
}

BackupResult BackUpDataFiles(const fs::path& data_folder, const fs::path& chosen_folder,
                             const BackupProgress& progress) {
  if (SameFolder(data_folder, chosen_folder)) return {false, {}, "The folder is the data folder"};
  std::vector<BackupStep> steps = PlanCopies(data_folder, chosen_folder, false);
  BackupResult staged = StageAll(steps, progress);
  if (!staged.ok) return staged;

  // From here the chosen folder changes. Its old Rent.Idx goes first and the new one comes
  // last, so only a whole backup ever holds one.
  std::error_code ec;
  const fs::path old_index = DataDir(chosen_folder).Resolve("Rent.Idx");
  if (fs::exists(old_index, ec) && !fs::remove(old_index, ec)) {
    RemoveStaged(steps);
    return {false, "Backing up Rent.Idx", "Cannot remove " + old_index.string()};
  }
  std::stable_partition(steps.begin(), steps.end(),
                        [](const BackupStep& step) { return !IsRentIdx(step); });
  for (std::size_t i = 0; i < steps.size(); ++i) {
    fs::rename(StagedPath(steps[i].to), steps[i].to, ec);
    if (ec) {
      RemoveStaged(
          std::vector<BackupStep>(steps.begin() + static_cast<std::ptrdiff_t>(i), steps.end()));
      return {false, steps[i].status, "Cannot replace " + steps[i].to.string()};
    }
  }
  std::string error;
  if (!SyncFolder(chosen_folder, &error)) return {false, {}, error};
  return {};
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
  if (SameFolder(data_folder, chosen_folder)) return {false, {}, "The folder is the data folder"};
  // A register change left half done would be finished over the restored files at the next
  // start: settle it now, and restore nothing while it cannot be settled.
  SaveResult settled = RecoverRegister(DataDir(data_folder));
  if (!settled.ok) return {false, {}, settled.error};

  std::vector<BackupStep> steps = PlanCopies(data_folder, chosen_folder, true);
  BackupResult staged = StageAll(steps, progress);
  if (!staged.ok) return staged;

  // Keep what is about to be replaced, so a restore from the wrong backup can be undone.
  const fs::path keep = data_folder / before_restore_name;
  std::error_code ec;
  fs::create_directory(keep, ec);
  if (ec) {
    RemoveStaged(steps);
    return {false, {}, "Cannot create " + keep.string()};
  }
  for (const std::string& name : DataFilesIn(data_folder)) {
    std::string error;
    std::optional<std::string> bytes = ReadBytes(data_folder / name, &error);
    if (!bytes ||
        !ReplaceFile(keep / name, *bytes, keep / (name + std::string(kPartSuffix)), &error)) {
      RemoveStaged(steps);
      fs::remove_all(keep, ec);
      return {false, {}, error};
    }
  }

  std::stable_partition(steps.begin(), steps.end(),
                        [](const BackupStep& step) { return !IsRentIdx(step); });
  for (std::size_t i = 0; i < steps.size(); ++i) {
    fs::rename(StagedPath(steps[i].to), steps[i].to, ec);
    if (!ec) continue;
    // Put back what was already replaced: from the kept copy, or away when it was new.
    for (std::size_t j = 0; j < i; ++j) {
      const fs::path& target = steps[j].to;
      std::string error;
      std::optional<std::string> old = ReadBytes(keep / target.filename(), &error);
      std::error_code remove_ec;
      if (old) {
        ReplaceFile(target, *old, PartPath(target), &error);
      } else {
        fs::remove(target, remove_ec);
      }
    }
    RemoveStaged(
        std::vector<BackupStep>(steps.begin() + static_cast<std::ptrdiff_t>(i), steps.end()));
    std::string ignored;
    SyncFolder(data_folder, &ignored);
    return {false, steps[i].status, "Cannot replace " + steps[i].to.string()};
  }
  std::string error;
  if (!SyncFolder(data_folder, &error)) return {false, {}, error};
  return {};
}

}  // namespace tenvora
