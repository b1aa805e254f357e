// After a kill: settles the folder as the program would (the start-up for a data folder, the
// next back up or restore for a backup folder) and checks that it holds one set whole.
//   backup_crash_check backup <folder>: the backup folder gives, on restore, the older or the
//     newer backup whole, never one older than the last seen.
//   backup_crash_check restore <folder>: the data folder is wholly old or wholly new.
// Prints "journal" when the kill had left a journal to settle.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "backup_crash_data.h"
#include "shell/backup_files.h"

namespace fs = std::filesystem;
using namespace tenvora;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The one generation every data file of the folder names; nullopt (with `why`) when the
// files are not one whole set, or anything of a command is left over.
std::optional<long> WholeGeneration(const fs::path& folder, std::string* why) {
  std::set<long> generations;
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".Tmp") || name.ends_with(".Jnl")) {
      *why = folder.string() + " still holds " + name;
      return std::nullopt;
    }
    if (!entry.is_regular_file() || !IsBackupDataFile(name)) continue;
    ++files;
    const std::optional<long> generation = backup_crash::GenerationOf(ReadAll(entry.path()));
    if (!generation) {
      *why = name + " is no file of a set";
      return std::nullopt;
    }
    generations.insert(*generation);
  }
  if (files != backup_crash::SetNames().size()) {
    *why = folder.string() + " holds " + std::to_string(files) + " data files";
    return std::nullopt;
  }
  if (generations.size() != 1) {
    *why = folder.string() + " mixes generations " + std::to_string(*generations.begin()) +
           " and " + std::to_string(*generations.rbegin());
    return std::nullopt;
  }
  return *generations.begin();
}

int CheckBackup(const fs::path& folder) {
  const fs::path backup = folder / "backup";
  if (fs::exists(backup / std::string(kBackupJournalName))) std::printf("journal\n");
  const SaveResult settled = SettleBackupFolder(backup);
  if (!settled.ok) return Fail("the backup folder cannot be settled: " + settled.error);
  std::string why;
  const std::optional<long> generation = WholeGeneration(backup, &why);
  if (!generation) return Fail(why);
  // Restored into a fresh folder, it gives that generation whole.
  const fs::path probe = folder / "probe";
  std::error_code ec;
  fs::remove_all(probe, ec);
  fs::create_directories(probe);
  const BackupResult restored = RestoreDataFiles(probe, backup, "Before restore c", nullptr);
  if (!restored.ok) return Fail("the backup cannot be restored: " + restored.error);
  const std::optional<long> restored_generation = WholeGeneration(probe, &why);
  if (!restored_generation) return Fail("restored: " + why);
  if (*restored_generation != *generation) return Fail("the restore gave another generation");
  // Never older than a backup seen whole before.
  const fs::path last = folder / "last-generation";
  const std::optional<long> seen = backup_crash::GenerationOf("gen " + ReadAll(last));
  if (seen && *generation < *seen) {
    return Fail("generation " + std::to_string(*generation) + " after " + std::to_string(*seen));
  }
  std::ofstream(last, std::ios::trunc) << *generation;
  return 0;
}

int CheckRestore(const fs::path& folder) {
  const fs::path data = folder / "data";
  if (fs::exists(data / std::string(kRestoreJournalName))) std::printf("journal\n");
  const SaveResult settled = SettleRestore(DataDir(data));
  if (!settled.ok) return Fail("the data folder cannot be settled: " + settled.error);
  std::string why;
  const std::optional<long> generation = WholeGeneration(data, &why);
  if (!generation) return Fail(why);
  if (*generation < 1 || *generation > 3) return Fail("an unknown generation");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: backup_crash_check backup|restore <folder>\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "backup") return CheckBackup(argv[2]);
  if (mode == "restore") return CheckRestore(argv[2]);
  return 2;
}
