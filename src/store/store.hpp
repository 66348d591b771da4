#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "store/focus_totals.hpp"
#include "store/records.hpp"
#include "sync/hybrid_clock.hpp"
#include "sync/operation.hpp"

struct sqlite3;

namespace velmo {

// Seconds since the Unix epoch; the system clock unless a test fixes it.
using Clock = std::function<std::int64_t()>;

// The session and settings database. One connection, serialised by a mutex:
// SQLite's last-insert id belongs to the connection, so serialising is what
// lets every concurrent insert report its own row id.
class Store {
 public:
  static std::expected<std::unique_ptr<Store>, std::string> Open(const std::string& path, Clock now = {});

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::expected<void, std::string> Close();

  // The journal mode in force: "wal" unless the file system refused it.
  const std::string& JournalMode() const;

  // Stores a finished run and returns it with its row id. A run already
  // stored (the same start and duration) is not stored twice: its row is
  // returned instead.
  std::expected<Session, std::string> SaveSession(const Session& s);

  // Sessions with from <= start < to, newest first (by start, then id): the
  // first `limit` (at least 1) and the rest of the start second the last of
  // them falls in, so that a page never splits one second.
  std::expected<std::vector<Session>, std::string> ListSessions(std::int64_t from, std::int64_t to, int limit);
  // The same, of the sessions with this label only ("" for those without).
  std::expected<std::vector<Session>, std::string> ListSessionsWithLabel(const std::string& label, std::int64_t from,
                                                                         std::int64_t to, int limit);
  // Every session, oldest first (by start, then id).
  std::expected<std::vector<Session>, std::string> AllSessions();
  // Writes the start, end, duration and label of session s.ID; its planned
  // time and completion stay. Returns the row as stored.
  std::expected<Session, std::string> UpdateSession(const Session& s);
  // Removes a session and returns it as it was.
  std::expected<Session, std::string> DeleteSession(std::int64_t id);
  // Puts a session back under its own id, every field as given.
  std::expected<Session, std::string> RestoreSession(const Session& s);
  // Stores the sessions under new ids in one transaction, all or none. One
  // already stored (the same start and duration), or given twice, is skipped.
  std::expected<ImportCounts, std::string> ImportSessions(const std::vector<Session>& sessions);

  // Focus time per non-empty label of the sessions with from <= start < to,
  // most seconds first, then by label.
  std::expected<std::vector<LabelTotal>, std::string> GetLabelTotals(std::int64_t from, std::int64_t to);
  // Distinct non-empty labels, the one of the latest start first.
  std::expected<std::vector<std::string>, std::string> GetRecentLabels(int limit);

  // The report of the sessions with from <= start < to; a day counts as a
  // goal day when its sessions sum to dailyGoalSec or more (0: no goal).
  std::expected<Report, std::string> GetReport(std::int64_t from, std::int64_t to, std::int64_t dailyGoalSec);

  std::expected<std::vector<DayTotal>, std::string> GetDailyTotals(std::int64_t from, std::int64_t to);
  std::expected<std::vector<DayTotal>, std::string> GetContributions(int days);
  std::expected<Summary, std::string> GetSummary();

  // Sync. Every change made on this computer carries a clock; a deletion
  // leaves a tombstone behind.
  //
  // Takes in operations from other computers, in one transaction: for each
  // session the one that comes last (sync::comesAfter) wins over what is
  // stored. `self` is this computer's device id, which the rows it made
  // carry. Returns how many sessions changed.
  // The operations stay where they are: a first merge takes in a million.
  std::expected<std::int64_t, std::string> MergeOperations(std::span<const sync::Operation* const> ops,
                                                           const std::string& self);
  // This computer's own changes with a clock after `clock`, oldest first, as
  // operations whose device is left empty: all of them from -1.
  std::expected<std::vector<sync::Operation>, std::string> LocalChangesSince(std::int64_t clock);

  std::expected<void, std::string> SetSetting(const std::string& key, const std::string& value);
  std::expected<Settings, std::string> GetSettings();

 private:
  Store(sqlite3* db, Clock now);

  // Runs work(db) with the lock held and returns its answer; once the store
  // has been closed, fails with a clear text instead of touching the handle.
  template <typename Work>
  std::invoke_result_t<Work&, sqlite3*> withDb(Work&& work) {
    std::scoped_lock guard(lock);
    if (db == nullptr) return std::unexpected("the session store is closed");
    return work(db);
  }

  std::expected<void, std::string> migrate();
  // A clock stamp for a change made now; under the lock.
  std::int64_t tick();
  std::expected<std::int64_t, std::string> mergeLocked(sqlite3* db, std::span<const sync::Operation* const> ops,
                                                       const std::string& self);
  std::expected<Report, std::string> reportLocked(sqlite3* db, std::int64_t from, std::int64_t to,
                                                 std::int64_t dailyGoalSec);
  // ListSessions' page, of one label only when `label` is given.
  std::expected<std::vector<Session>, std::string> pageOfSessions(sqlite3* db, std::int64_t from, std::int64_t to,
                                                                  int limit, const std::string* label);
  // The kept totals, rebuilt first when another connection wrote or the day changed.
  std::expected<FocusTotals*, std::string> freshTotals(sqlite3* db);
  std::expected<std::vector<DayTotal>, std::string> recentDailyTotals(sqlite3* db, std::int64_t from);
  std::expected<std::int64_t, std::string> sumSince(sqlite3* db, std::int64_t since);
  std::expected<std::int64_t, std::string> currentStreak(sqlite3* db);

  std::mutex lock;  // guards db and every statement run on it
  sqlite3* db = nullptr;
  Clock now;
  Clock wallMs;  // milliseconds, for the change clock
  std::string journal;  // set by Open, read-only afterwards
  FocusTotals totals;   // guarded by lock
  sync::HybridClock changeClock;  // guarded by lock
};

}  // namespace velmo
