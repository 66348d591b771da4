#include "store/database_file.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace velmo {
namespace {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Query = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// As long as the store waits for a lock another connection holds.
constexpr int busyTimeoutMs = 5000;

std::expected<Connection, std::string> open(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  Connection connection(db, sqlite3_close);
  if (rc != SQLITE_OK) return std::unexpected(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_busy_timeout(db, busyTimeoutMs);
  return connection;
}

bool isDamage(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

}  // namespace

std::expected<std::optional<std::string>, std::string> findDamage(const std::string& path) {
  // Read-only: a read-write connection deletes, as it closes, a -wal file it
  // found no use for, and a damaged database's log is to be kept with it.
  auto db = open(path, SQLITE_OPEN_READONLY);
  if (!db) return std::unexpected(db.error());
  sqlite3_stmt* raw = nullptr;
  const int prepared = sqlite3_prepare_v2(db->get(), "PRAGMA quick_check", -1, &raw, nullptr);
  Query check(raw, sqlite3_finalize);
  int rc = prepared;
  if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
  if (rc == SQLITE_ROW) {
    const auto* finding = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string first = finding != nullptr ? finding : "";
    if (first == "ok") return std::nullopt;
    return first;
  }
  const std::string message = sqlite3_errmsg(db->get());
  if (isDamage(sqlite3_errcode(db->get()) & 0xff)) return message;
  return std::unexpected(message);
}

std::expected<void, std::string> copyDatabase(const std::string& from, const std::string& to) {
  auto db = open(from, SQLITE_OPEN_READONLY);
  if (!db) return std::unexpected(db.error());
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db->get(), "VACUUM INTO ?", -1, &raw, nullptr) != SQLITE_OK) {
    return std::unexpected(sqlite3_errmsg(db->get()));
  }
  Query vacuum(raw, sqlite3_finalize);
  sqlite3_bind_text(vacuum.get(), 1, to.c_str(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(vacuum.get()) != SQLITE_DONE) return std::unexpected(sqlite3_errmsg(db->get()));
  // VACUUM INTO leaves syncing the new file to the caller's settings; a
  // backup that a power cut can empty is no backup.
  const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const std::string error = std::string("fsync ") + to + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return std::unexpected(error);
  }
  ::close(fd);
  return {};
}

}  // namespace velmo
