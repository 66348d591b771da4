#pragma once

#include <expected>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.hpp"

namespace velmo {

// How many daily backups are kept.
constexpr std::size_t keptBackups = 7;

// Whether `name` is a backup's file name: velmo-YYYY-MM-DD.db.
bool isBackupName(std::string_view name);

// The backups in `folder`, newest first; none when it cannot be read.
std::vector<std::string> backupsNewestFirst(const std::string& folder);

// One copy of the database per local day, as <folder>/velmo-YYYY-MM-DD.db,
// of which the newest seven are kept. Safe to call from any thread.
class DailyBackups {
 public:
  DailyBackups(std::string databasePath, std::string folder, Clock now = {});

  // Takes today's copy unless it has been taken, or tried, already: a
  // failing copy is tried again the next day, not after every write. Returns
  // at once while another call takes it.
  std::expected<void, std::string> takeIfDue();

 private:
  std::expected<void, std::string> take(const std::string& day);
  std::expected<void, std::string> removeOld();

  const std::string databasePath;
  const std::string folder;
  const Clock now;
  std::mutex lock;       // held while a copy is taken
  std::string triedDay;  // guarded by lock
};

}  // namespace velmo
