// Backs up or restores, over and over, until it is killed.
//   backup_crash_writer backup <folder> <seed>: <folder>/data is given a new generation and
//     backed up into <folder>/backup, which always holds an older backup.
//   backup_crash_writer restore <folder> <seed>: <folder>/one and <folder>/two hold backups of
//     two generations; each is restored in turn into <folder>/data.
// It writes one line to standard output just before its first command begins.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "backup_crash_data.h"
#include "shell/backup_files.h"

namespace fs = std::filesystem;
using namespace tenvora;

namespace {

void Started() {
  std::printf("started\n");
  std::fflush(stdout);
}

// The folders' first state, made once per crash run (before any kill can land).
bool MakeBackupFolder(const fs::path& folder, long generation) {
  const fs::path source = folder.parent_path() / (folder.filename().string() + ".source");
  std::error_code ec;
  fs::create_directories(source, ec);
  fs::create_directories(folder, ec);
  const bool ok =
      backup_crash::WriteSet(source, generation) && BackUpDataFiles(source, folder, nullptr).ok;
  fs::remove_all(source, ec);
  return ok;
}

void RemoveKeptFolders(const fs::path& data) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(data, ec)) {
    if (entry.path().filename().string().rfind("Before restore", 0) == 0) {
      fs::remove_all(entry.path(), ec);
    }
  }
}

int BackUpForever(const fs::path& folder, long seed) {
  const fs::path data = folder / "data";
  const fs::path backup = folder / "backup";
  if (!fs::exists(backup / "Backup.done")) {
    std::error_code ec;
    fs::create_directories(data, ec);
    if (!MakeBackupFolder(backup, 1)) return 3;
    std::ofstream(backup / "Backup.done") << "";
  }
  Started();
  for (long generation = seed * 1000 + 1;; ++generation) {
    // A kill while the data folder is rewritten leaves it mixed; the next run rewrites it
    // whole before its first backup, and the backup folder is untouched meanwhile.
    if (!backup_crash::WriteSet(data, generation)) return 3;
    const BackupResult result = BackUpDataFiles(data, backup, nullptr);
    if (!result.ok) {
      std::fprintf(stderr, "backup failed: %s\n", result.error.c_str());
      return 3;
    }
  }
}

int RestoreForever(const fs::path& folder) {
  const fs::path data = folder / "data";
  if (!fs::exists(folder / "two" / "Backup.done")) {
    std::error_code ec;
    fs::create_directories(data, ec);
    if (!backup_crash::WriteSet(data, 1) || !MakeBackupFolder(folder / "one", 2) ||
        !MakeBackupFolder(folder / "two", 3)) {
      return 3;
    }
    std::ofstream(folder / "two" / "Backup.done") << "";
  }
  RemoveKeptFolders(data);
  Started();
  for (long turn = 0;; ++turn) {
    const fs::path from = folder / (turn % 2 == 0 ? "one" : "two");
    const BackupResult result = RestoreDataFiles(data, from, "Before restore w", nullptr);
    if (!result.ok) {
      std::fprintf(stderr, "restore failed: %s\n", result.error.c_str());
      return 3;
    }
    RemoveKeptFolders(data);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: backup_crash_writer backup|restore <folder> <seed>\n");
    return 2;
  }
  const std::string mode = argv[1];
  const fs::path folder = argv[2];
  if (mode == "backup") return BackUpForever(folder, std::atol(argv[3]));
  if (mode == "restore") return RestoreForever(folder);
  return 2;
}
