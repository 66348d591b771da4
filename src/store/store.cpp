#include "store/store.hpp"

#include <sqlite3.h>

#include <ctime>

#include "store/session_fields.hpp"
#include "store/statement.hpp"

namespace velmo {
namespace {

// How long a statement waits for a lock another connection holds (a backup
// tool, the sqlite3 shell) before it fails with "database is locked". Long
// enough for any write of this app's own load.
constexpr int busyTimeoutMs = 5000;

constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS sessions (\n"
    "  id INTEGER PRIMARY KEY,\n"
    "  started_at INTEGER NOT NULL,\n"
    "  ended_at INTEGER NOT NULL,\n"
    "  duration_sec INTEGER NOT NULL,\n"
    "  planned_sec INTEGER NOT NULL,\n"
    "  label TEXT NOT NULL DEFAULT '',\n"
    "  completed INTEGER NOT NULL DEFAULT 0\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS idx_sessions_started ON sessions(started_at);\n"
    // Added later: the statistics read only these two columns, so they scan
    // the index alone, in time order, whatever order rows were inserted in.
    "CREATE INDEX IF NOT EXISTS idx_sessions_started_duration ON sessions(started_at, duration_sec);\n"
    // Added with the history: label totals and recent labels read the index
    // alone. Without it, sessions inserted out of time order cost a random
    // table read each (3 s instead of 0.2 s for all of a million sessions).
    "CREATE INDEX IF NOT EXISTS idx_sessions_started_label ON sessions(started_at, label, duration_sec);\n"
    // Added with reports: the history of one label pages through this.
    "CREATE INDEX IF NOT EXISTS idx_sessions_label_started ON sessions(label, started_at);\n"
    "CREATE TABLE IF NOT EXISTS settings (\n"
    "  key TEXT PRIMARY KEY,\n"
    "  value TEXT NOT NULL\n"
    ");";

std::int64_t systemNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

Store::Store(sqlite3* db, Clock now) : db(db), now(now ? std::move(now) : Clock(systemNow)) {}

Store::~Store() { sqlite3_close(db); }

std::expected<std::unique_ptr<Store>, std::string> Store::Open(const std::string& path, Clock now) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return std::unexpected(error);
  }
  std::unique_ptr<Store> store(new Store(db, std::move(now)));
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // WAL lets readers and the writer overlap. Some file systems refuse it, and
  // the pragma then answers the mode still in force instead of failing.
  {
    auto mode = Statement::prepare(db, "PRAGMA journal_mode=WAL");
    if (!mode) return std::unexpected(mode.error());
    if (auto row = mode->step(); !row) return std::unexpected(row.error());
    store->journal = mode->text(0);
  }
  // In WAL mode NORMAL keeps the database consistent through a power cut; the
  // last commits before it may be rolled back, never half applied.
  if (auto pragmas = execute(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"); !pragmas) {
    return std::unexpected(pragmas.error());
  }
  if (auto migrated = store->migrate(); !migrated) return std::unexpected(migrated.error());
  return store;
}

std::expected<void, std::string> Store::migrate() { return execute(db, schema); }

std::expected<void, std::string> Store::Close() {
  std::scoped_lock guard(lock);
  if (db == nullptr) return {};
  if (sqlite3_close(db) != SQLITE_OK) return std::unexpected(sqlite3_errmsg(db));
  db = nullptr;
  return {};
}

const std::string& Store::JournalMode() const { return journal; }

std::expected<sqlite3*, std::string> Store::handle() const {
  if (db == nullptr) return std::unexpected("the session store is closed");
  return db;
}

std::expected<Session, std::string> Store::SaveSession(const Session& s) {
  std::scoped_lock guard(lock);
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  // The page sends a run again when it never heard whether the first save
  // landed; the same start second and length is the same run.
  auto existing =
      Statement::prepare(*db, "SELECT id FROM sessions WHERE started_at = ? AND duration_sec = ? LIMIT 1");
  if (!existing) return std::unexpected(existing.error());
  existing->bind(1, s.StartedAt).bind(2, s.DurationSec);
  auto found = existing->step();
  if (!found) return std::unexpected(found.error());
  if (*found) {
    Session stored = s;
    stored.ID = existing->int64(0);
    return stored;
  }
  auto insert = Statement::prepare(
      *db,
      "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label, completed)\n"
      "VALUES (?, ?, ?, ?, ?, ?)");
  if (!insert) return std::unexpected(insert.error());
  bindSessionFields(*insert, 1, s);
  if (auto done = insert->step(); !done) return std::unexpected(done.error());
  totals.add(s.StartedAt, s.DurationSec);
  Session stored = s;
  stored.ID = sqlite3_last_insert_rowid(*db);
  return stored;
}

}  // namespace velmo
