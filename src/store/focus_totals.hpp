#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "store/records.hpp"

struct sqlite3;

namespace velmo {

// The statistics' working set, kept in memory: the all-time totals and the
// focus time of each full local day of the last ~400 (today excluded, as it
// still grows). Built by one scan of the covering index, kept up to date by
// the store's own writes, and rebuilt when another connection writes
// (PRAGMA data_version) or the local date changes.
class FocusTotals {
 public:
  // How many full days before today are kept: the streak's reach plus one.
  static constexpr int keptDays = 401;

  // Whether the totals still describe the database at `dataVersion` on the
  // local day that starts at `todayStart`.
  bool fresh(std::int64_t dataVersion, std::int64_t todayStart) const;
  std::expected<void, std::string> rebuild(sqlite3* db, std::int64_t dataVersion, std::int64_t now);
  // A session this store has just inserted, or put back.
  void add(std::int64_t startedAt, std::int64_t durationSec) { count(startedAt, durationSec, 1); }
  // A session this store has just deleted; an edit is a removal and an addition.
  void remove(std::int64_t startedAt, std::int64_t durationSec) { count(startedAt, durationSec, -1); }
  void invalidate() { built = false; }

  std::int64_t totalSec() const { return allTimeSec; }
  std::int64_t sessions() const { return allTimeCount; }
  // The start of the first kept day, and of today.
  std::int64_t firstDayStart() const { return dayStarts.front(); }
  std::int64_t todayStart() const { return dayStarts.back(); }
  // The first kept day boundary at or after t; t must lie in
  // [firstDayStart(), todayStart()].
  std::int64_t boundaryFrom(std::int64_t t) const;
  // Kept days that start in [from, todayStart()), from a day boundary on.
  std::int64_t secondsFrom(std::int64_t from) const;
  // The same days as totals, in date order; days without sessions left out.
  void appendDaysFrom(std::int64_t from, std::vector<DayTotal>& out) const;

 private:
  // Adds (sign 1) or takes away (sign -1) one session.
  void count(std::int64_t startedAt, std::int64_t durationSec, int sign);
  std::size_t dayIndex(std::int64_t t) const;

  bool built = false;
  std::int64_t version = -1;
  // keptDays + 1 boundaries: the start of each kept day, then today's start.
  std::vector<std::int64_t> dayStarts;
  std::vector<std::string> dayKeys;       // per kept day
  std::vector<std::int64_t> daySeconds;   // per kept day
  std::vector<std::int64_t> daySessions;  // per kept day: a day of 0 s still counts as a day
  std::int64_t allTimeSec = 0;
  std::int64_t allTimeCount = 0;
};

}  // namespace velmo
