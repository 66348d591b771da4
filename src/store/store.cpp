#include "store/store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "store/session_indexes.hpp"
#include "store/session_insert.hpp"
#include "store/statement.hpp"
#include "store/transaction.hpp"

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
    "CREATE TABLE IF NOT EXISTS settings (\n"
    "  key TEXT PRIMARY KEY,\n"
    "  value TEXT NOT NULL\n"
    ");\n"
    // Added with sync: a deleted session's identity and the clock of its
    // deletion, so the deletion reaches the other computers and an older
    // change arriving late does not bring the session back. `origin` as in
    // sessions.
    "CREATE TABLE IF NOT EXISTS tombstones (\n"
    "  uid TEXT PRIMARY KEY,\n"
    "  clock INTEGER NOT NULL,\n"
    "  origin TEXT NOT NULL DEFAULT ''\n"
    ") WITHOUT ROWID;";

// Added with sync, to tables made before it: each session's global identity
// (its numeric id stays local to this computer), the clock of the change
// that made it as it is, and the device id of the computer that made that
// change, '' for this one.
constexpr const char* syncColumns =
    "ALTER TABLE sessions ADD COLUMN uid TEXT;\n"
    "ALTER TABLE sessions ADD COLUMN clock INTEGER NOT NULL DEFAULT 0;\n"
    "ALTER TABLE sessions ADD COLUMN origin TEXT NOT NULL DEFAULT '';";

// Rows the migration finds without identity get one; later rows are given
// theirs when inserted.
constexpr const char* fillIdentities =
    "UPDATE sessions SET uid = lower(hex(randomblob(16))) WHERE uid IS NULL;";

std::int64_t systemNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t systemWallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Store::Store(sqlite3* db, Clock now)
    : db(db),
      now(now ? now : Clock(systemNow)),
      // A clock fixed by a test drives the change clock too, in whole seconds.
      wallMs(now ? Clock([now] { return now() * 1000; }) : Clock(systemWallMs)) {}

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
  // A new database gets pages of 16 KiB (SQLite's default is 4): a first
  // merge of a million synced sessions writes 0.8 s faster with a quarter of
  // the writes, and whole-table reads are 10-25 % faster. Only an empty file
  // takes it; an existing store keeps the size it was made with.
  if (auto sized = execute(db, "PRAGMA page_size=16384"); !sized) return std::unexpected(sized.error());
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
  // A cache of 8 MiB (SQLite's default is 2) holds a year of the start index
  // even where sessions were inserted out of time order and left its pages
  // scattered and part empty: a year's report reads them all.
  if (auto pragmas = execute(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-8192;");
      !pragmas) {
    return std::unexpected(pragmas.error());
  }
  if (auto migrated = store->migrate(); !migrated) return std::unexpected(migrated.error());
  return store;
}

std::expected<void, std::string> Store::migrate() {
  auto transaction = Transaction::begin(db);
  if (!transaction) return std::unexpected(transaction.error());
  if (auto created = execute(db, schema); !created) return created;
  auto hasUid = Statement::prepare(db, "SELECT 1 FROM pragma_table_info('sessions') WHERE name = 'uid'");
  if (!hasUid) return std::unexpected(hasUid.error());
  auto found = hasUid->step();
  if (!found) return std::unexpected(found.error());
  if (!*found) {
    if (auto added = execute(db, syncColumns); !added) return added;
  }
  if (auto filled = execute(db, fillIdentities); !filled) return filled;
  if (auto indexed = createSessionIndexes(db); !indexed) return indexed;
  // The clock starts past every change stored, so it never goes backwards
  // across restarts, even when the wall clock was set back.
  auto latest = Statement::prepare(
      db, "SELECT max(coalesce((SELECT max(clock) FROM sessions), 0), coalesce((SELECT max(clock) FROM tombstones), 0))");
  if (!latest) return std::unexpected(latest.error());
  if (auto row = latest->step(); !row) return std::unexpected(row.error());
  changeClock.observe(latest->int64(0));
  return transaction->commit();
}

std::int64_t Store::tick() { return changeClock.tick(wallMs()); }

std::expected<void, std::string> Store::Close() {
  std::scoped_lock guard(lock);
  if (db == nullptr) return {};
  if (sqlite3_close(db) != SQLITE_OK) return std::unexpected(sqlite3_errmsg(db));
  db = nullptr;
  return {};
}

const std::string& Store::JournalMode() const { return journal; }

std::expected<Session, std::string> Store::SaveSession(const Session& s) {
  return withDb([&](sqlite3* db) -> std::expected<Session, std::string> {
    // The page sends a run again when it never heard whether the first save
    // landed: the row stored then answers for it.
    auto insert = SessionInsert::prepare(db);
    if (!insert) return std::unexpected(insert.error());
    auto inserted = insert->insertOnce(s, tick());
    if (!inserted) return std::unexpected(inserted.error());
    if (inserted->added) totals.add(s.StartedAt, s.DurationSec);
    Session stored = s;
    stored.ID = inserted->id;
    return stored;
  });
}

}  // namespace velmo
