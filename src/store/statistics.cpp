#include <algorithm>
#include <set>

#include "store/local_time.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"

namespace velmo {
namespace {

// How far back the streak looks; it can never be longer than this window.
constexpr int streakWindowDays = 400;

// The longest window GetContributions looks back: a century. Longer ones are
// cut to it, since far beyond the calendar's range they would stop meaning a
// date at all.
constexpr std::int64_t maxContributionDays = 36525;

}  // namespace

std::expected<std::vector<DayTotal>, std::string> Store::GetDailyTotals(std::int64_t from, std::int64_t to) {
  std::scoped_lock guard(lock);
  return dailyTotalsLocked(from, to);
}

std::expected<std::vector<DayTotal>, std::string> Store::dailyTotalsLocked(std::int64_t from, std::int64_t to) {
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto query = Statement::prepare(*db,
                                  "SELECT date(started_at, 'unixepoch', 'localtime') AS d, SUM(duration_sec)\n"
                                  "FROM sessions WHERE started_at BETWEEN ? AND ?\n"
                                  "GROUP BY d ORDER BY d");
  if (!query) return std::unexpected(query.error());
  query->bind(1, from).bind(2, to);
  std::vector<DayTotal> totals;
  for (;;) {
    auto row = query->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return totals;
    totals.push_back({query->text(0), query->int64(1)});
  }
}

std::expected<std::vector<DayTotal>, std::string> Store::GetContributions(int days) {
  const std::int64_t back = days <= 0 ? 364 : std::min<std::int64_t>(days, maxContributionDays) - 1;
  const std::int64_t from = addCalendarDays(now(), -back);
  const std::int64_t to = now();
  return GetDailyTotals(from, to);
}

std::expected<std::int64_t, std::string> Store::sumSince(std::int64_t t) {
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto query = Statement::prepare(*db, "SELECT COALESCE(SUM(duration_sec),0) FROM sessions WHERE started_at >= ?");
  if (!query) return std::unexpected(query.error());
  query->bind(1, t);
  auto row = query->step();
  if (!row) return std::unexpected(row.error());
  return query->int64(0);
}

std::int64_t Store::currentStreak() {
  const std::int64_t from = addCalendarDays(now(), -streakWindowDays);
  auto totals = dailyTotalsLocked(from, now());
  if (!totals) return 0;
  std::set<std::string> focusDays;
  for (const DayTotal& day : *totals) {
    if (day.Seconds > 0) focusDays.insert(day.Date);
  }
  // A streak still counts when today has no focus time yet.
  std::int64_t d = now();
  if (!focusDays.contains(localDateKey(d))) d = addCalendarDays(d, -1);
  std::int64_t count = 0;
  while (focusDays.contains(localDateKey(d))) {
    ++count;
    d = addCalendarDays(d, -1);
  }
  return count;
}

std::expected<Summary, std::string> Store::GetSummary() {
  std::scoped_lock guard(lock);
  const std::int64_t today = localMidnight(now());
  const std::int64_t weekStart = addCalendarDays(today, -weekdayMon(today));
  const std::int64_t monthStart = localMonthStart(today);

  Summary summary;
  for (auto [since, destination] : {std::pair{today, &summary.TodaySec}, std::pair{weekStart, &summary.WeekSec},
                                    std::pair{monthStart, &summary.MonthSec}}) {
    auto sum = sumSince(since);
    if (!sum) return std::unexpected(sum.error());
    *destination = *sum;
  }

  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto totals = Statement::prepare(*db, "SELECT COALESCE(SUM(duration_sec),0), COUNT(*) FROM sessions");
  if (!totals) return std::unexpected(totals.error());
  auto row = totals->step();
  if (!row) return std::unexpected(row.error());
  summary.TotalSec = totals->int64(0);
  summary.Sessions = totals->int64(1);

  summary.StreakDay = currentStreak();
  return summary;
}

}  // namespace velmo
