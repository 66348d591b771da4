#include "app/lifecycle/recovery.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/lifecycle/daily_backups.hpp"
#include "app/files/file_io.hpp"
#include "app/files/system_error.hpp"
#include "store/database_file.hpp"
#include "store/local_time.hpp"

namespace velmo {
namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Moves the database and the files SQLite keeps beside it. The -wal goes
// first: a log left beside a new database would be replayed into it.
std::expected<void, std::string> moveAside(const std::string& path, const std::string& aside) {
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const std::string from = path + suffix;
    const std::string to = aside + suffix;
    if (!exists(from)) continue;
    // rename() would replace it, and nothing is to be lost.
    if (exists(to)) return std::unexpected(systemError("rename", to, EEXIST));
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(systemError("rename", from, errno));
  }
  return {};
}

// Copies the newest sound backup to `path`; its name, or "" when there is
// none. `skipped` gathers why newer ones were passed over.
std::string restoreNewestSound(const std::string& path, const std::string& folder, std::string& skipped) {
  for (const std::string& name : backupsNewestFirst(folder)) {
    const std::string backup = folder + "/" + name;
    auto damage = findDamage(backup);
    std::string problem = !damage ? damage.error() : damage->value_or("");
    if (problem.empty()) {
      auto restored = replaceFileThrough(path, path + ".restoring",
                                         [&](const std::string& partial) { return copyDatabase(backup, partial); });
      if (restored) return name;
      problem = restored.error();
    }
    skipped += "; " + name + " passed over: " + problem;
  }
  return "";
}

}  // namespace

std::expected<std::optional<Recovery>, std::string> recoverDamagedDatabase(const std::string& path,
                                                                           const std::string& backupFolder,
                                                                           std::int64_t now) {
  struct stat info {};
  // No file, or no regular one: nothing to check; opening it tells the rest.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  auto damage = findDamage(path);
  if (!damage) return std::unexpected(damage.error());
  if (!*damage) return std::nullopt;

  Recovery recovery;
  recovery.report.DamagedFile = path + ".damaged-" + localFileStamp(now);
  if (auto moved = moveAside(path, recovery.report.DamagedFile); !moved) {
    return std::unexpected("the database " + path + " is damaged (" + **damage +
                           ") and could not be moved aside: " + moved.error());
  }
  std::string skipped;
  recovery.report.RestoredBackup = restoreNewestSound(path, backupFolder, skipped);
  recovery.account = "the database " + path + " was damaged (" + **damage + "): moved it to " +
                     recovery.report.DamagedFile +
                     (recovery.report.RestoredBackup.empty()
                          ? " and started with an empty one, as no sound backup was found"
                          : " and restored the backup " + recovery.report.RestoredBackup) +
                     skipped;
  return recovery;
}

}  // namespace velmo
