#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace velmo {

// What start-up did about a damaged database.
struct RecoveryReport {
  std::string DamagedFile;     // where the damaged file was moved to
  std::string RestoredBackup;  // the backup's file name; "" when none was sound and Velmo started empty

  bool operator==(const RecoveryReport&) const = default;
};

struct Recovery {
  RecoveryReport report;
  std::string account;  // one line saying what was done, for the error log
};

// When the database at `path` is not a database or is damaged: moves it,
// with its -wal and -shm files, aside to <path>.damaged-YYYYMMDD-HHMMSS
// (local time `now`; nothing is ever deleted) and puts a copy of the newest
// backup in `backupFolder` that passes quick_check in its place, or nothing,
// for the store to start empty. nullopt when the file is sound or absent;
// an error when it could not be checked or moved.
std::expected<std::optional<Recovery>, std::string> recoverDamagedDatabase(const std::string& path,
                                                                           const std::string& backupFolder,
                                                                           std::int64_t now);

}  // namespace velmo
