/*
 * Turns the clock into a local date and, at most once per date, copies the database and then
 * prunes old copies. File names are the only record of which backups exist, so isBackupName()
 * decides both what is counted and what may be deleted. triedDay remembers an attempt within one
 * process; the dated file remembers a success across restarts.
 */
#include "app/lifecycle/daily_backups.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>

#include "app/files/data_dir.hpp"
#include "app/files/file_io.hpp"
#include "app/files/system_error.hpp"
#include "store/database_file.hpp"
#include "store/local_time.hpp"

namespace velmo {
namespace {

constexpr unsigned folderMode = 0755;

}  // namespace

bool isBackupName(std::string_view name) {
  // Each '0' stands for any digit and every other character for itself.
  constexpr std::string_view shape = "velmo-0000-00-00.db";
  if (name.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (shape[i] == '0' ? !digit : name[i] != shape[i]) return false;
  }
  return true;
}

std::vector<std::string> backupsNewestFirst(const std::string& folder) {
  auto names = sortedEntryNames(folder);
  if (!names) return {};
  std::erase_if(*names, [](const std::string& name) { return !isBackupName(name); });
  // The dates sort as their names do.
  std::ranges::reverse(*names);
  // Moved explicitly, since *names is not a plain local variable and would otherwise be copied.
  return std::move(*names);
}

DailyBackups::DailyBackups(std::string databasePath, std::string folder, Clock now)
    : databasePath(std::move(databasePath)),
      folder(std::move(folder)),
      now(now ? std::move(now) : Clock([] { return static_cast<std::int64_t>(std::time(nullptr)); })) {}

std::expected<void, std::string> DailyBackups::takeIfDue() {
  const std::string day = localDateKey(now());
  // triedDay may be read only once the lock is held, so the test below checks the guard first.
  std::unique_lock guard(lock, std::try_to_lock);
  if (!guard || day == triedDay) return {};
  // Set before copying, so that a failure also counts as today's attempt.
  triedDay = day;
  return take(day);
}

std::expected<void, std::string> DailyBackups::take(const std::string& day) {
  const std::string target = folder + "/velmo-" + day + ".db";
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) return {};  // taken at an earlier start today
  if (auto made = makeDirectories(folder, folderMode); !made) return made;
  // VACUUM INTO refuses an existing file: a copy cut short by a crash goes first.
  auto copied = replaceFileThrough(target, target + ".partial", [&](const std::string& partial) {
    auto copied = copyDatabase(databasePath, partial);
    if (!copied) return std::expected<void, std::string>(
        std::unexpected("copy " + databasePath + " to " + partial + ": " + copied.error()));
    return copied;
  });
  // Old backups go only after a new copy succeeded, so a run of failures never uses them up.
  if (!copied) return copied;
  return removeOld();
}

std::expected<void, std::string> DailyBackups::removeOld() {
  const std::vector<std::string> backups = backupsNewestFirst(folder);
  // The list is newest first: of nine backups, indices 7 and 8 are removed. The first failing
  // removal ends the loop.
  for (std::size_t i = keptBackups; i < backups.size(); ++i) {
    const std::string path = folder + "/" + backups[i];
    if (::unlink(path.c_str()) != 0) return std::unexpected(systemError("remove", path, errno));
  }
  return {};
}

}  // namespace velmo
