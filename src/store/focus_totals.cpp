/*
 * Keeps session totals in memory: all-time sums, plus seconds and counts per day, the days marked
 * off by sorted boundaries. rebuild() fills them from the database, count() then adjusts them for
 * single sessions, and the range queries find their first day with dayIndex(). Those queries don't
 * check `built`, so they need a successful rebuild() first.
 */
#include "store/focus_totals.hpp"

#include <algorithm>

#include "store/local_time.hpp"
#include "store/rows.hpp"
#include "store/statement.hpp"

namespace velmo {

bool FocusTotals::fresh(std::int64_t dataVersion, std::int64_t today) const {
  // `built` comes first: before the first rebuild `dayStarts` is empty and back() would be
  // undefined.
  return built && version == dataVersion && dayStarts.back() == today;
}

std::expected<void, std::string> FocusTotals::rebuild(sqlite3* db, std::int64_t dataVersion, std::int64_t now) {
  // Set again only at the very end, so after an error midway fresh() rejects the half-filled
  // totals and count() leaves them alone.
  built = false;
  const std::int64_t today = localDayStart(now);
  dayStarts.clear();
  dayKeys.clear();
  // Each day's start from its own date, so a daylight-saving change on one
  // day moves no other boundary.
  for (int back = keptDays; back >= 1; --back) {
    const std::int64_t someTimeThatDay = addCalendarDays(now, -back);
    dayStarts.push_back(localDayStart(someTimeThatDay));
    dayKeys.push_back(localDateKey(someTimeThatDay));
  }
  dayStarts.push_back(today);
  daySeconds.assign(keptDays, 0);
  daySessions.assign(keptDays, 0);

  auto all = Statement::prepare(db, "SELECT COALESCE(SUM(duration_sec),0), COUNT(*) FROM sessions");
  if (!all) return std::unexpected(all.error());
  if (auto row = all->step(); !row) return std::unexpected(row.error());
  allTimeSec = all->int64(0);
  allTimeCount = all->int64(1);

  // In start order from the covering index: each day's rows follow each other.
  auto scan = Statement::prepare(db,
                                 "SELECT started_at, duration_sec FROM sessions\n"
                                 "WHERE started_at >= ? AND started_at < ? ORDER BY started_at");
  if (!scan) return std::unexpected(scan.error());
  scan->bind(1, dayStarts.front()).bind(2, today);
  // Only moves forward, as rows come in ascending order; the query's bound below today, the last
  // boundary, keeps `day + 1` in range.
  std::size_t day = 0;
  auto scanned = forEachRow(*scan, [&](const Statement& row) {
    const std::int64_t startedAt = row.int64(0);
    while (startedAt >= dayStarts[day + 1]) ++day;
    daySeconds[day] += row.int64(1);
    ++daySessions[day];
  });
  if (!scanned) return scanned;
  version = dataVersion;
  built = true;
  return {};
}

void FocusTotals::count(std::int64_t startedAt, std::int64_t durationSec, int sign) {
  if (!built) return;
  allTimeSec += sign * durationSec;
  allTimeCount += sign;
  // Today's sessions and those before the first kept day enter the all-time sums only.
  if (startedAt < dayStarts.front() || startedAt >= dayStarts.back()) return;
  const std::size_t day = dayIndex(startedAt);
  daySeconds[day] += sign * durationSec;
  daySessions[day] += sign;
}

// With boundaries 100, 200, 300, t = 200 gives day 1. A t before the first boundary would wrap
// around below 0.
std::size_t FocusTotals::dayIndex(std::int64_t t) const {
  // The last boundary at or before t.
  return static_cast<std::size_t>(std::ranges::upper_bound(dayStarts, t) - dayStarts.begin()) - 1;
}

std::int64_t FocusTotals::boundaryFrom(std::int64_t t) const { return *std::ranges::lower_bound(dayStarts, t); }

// From today's start the index equals the number of kept days, so the sum is 0.
std::int64_t FocusTotals::secondsFrom(std::int64_t from) const {
  std::int64_t sum = 0;
  for (std::size_t day = dayIndex(from); day < daySeconds.size(); ++day) sum += daySeconds[day];
  return sum;
}

void FocusTotals::appendDaysFrom(std::int64_t from, std::vector<DayTotal>& out) const {
  for (std::size_t day = dayIndex(from); day < daySeconds.size(); ++day) {
    if (daySessions[day] > 0) out.push_back({dayKeys[day], daySeconds[day]});
  }
}

}  // namespace velmo
