#include <algorithm>
#include <functional>
#include <set>
#include <type_traits>

#include "store/local_time.hpp"
#include "store/rows.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"

namespace velmo {
namespace {

// How far back the streak looks; it can never be longer than this window.
constexpr int streakWindowDays = 400;
static_assert(FocusTotals::keptDays > streakWindowDays);

// The longest window GetContributions looks back: a century. Longer ones are
// cut to it, since far beyond the calendar's range they would stop meaning a
// date at all.
constexpr std::int64_t maxContributionDays = 36525;

std::expected<std::vector<DayTotal>, std::string> dailyTotals(sqlite3* db, std::int64_t from,
                                                              std::int64_t to) {
  auto query =
      Statement::prepare(db,
                         "SELECT date(started_at, 'unixepoch', 'localtime') AS d, SUM(duration_sec)\n"
                         "FROM sessions WHERE started_at BETWEEN ? AND ?\n"
                         "GROUP BY d ORDER BY d");
  if (!query) return std::unexpected(query.error());
  return collectRows(query->bind(1, from).bind(2, to), [](const Statement& row) {
    return DayTotal{row.text(0), row.int64(1)};
  });
}

std::expected<std::int64_t, std::string> sumBetween(sqlite3* db, std::int64_t from, std::int64_t to) {
  auto query = Statement::prepare(
      db, "SELECT COALESCE(SUM(duration_sec),0) FROM sessions WHERE started_at BETWEEN ? AND ?");
  if (!query) return std::unexpected(query.error());
  if (auto row = query->bind(1, from).bind(2, to).step(); !row) return std::unexpected(row.error());
  return query->int64(0);
}

// A later part of an answer joined to the earlier ones.
void append(std::int64_t& sum, std::int64_t part) { sum += part; }
void append(std::vector<DayTotal>& days, const std::vector<DayTotal>& later) {
  days.insert(days.end(), later.begin(), later.end());
}

// The answer for the sessions that start in [from, end], read in up to
// three parts: the partial first day and today onwards from the index
// (fromIndex(from, to)), the kept full days between them from memory
// (addKept(firstFullDay, answer)). It equals the index's answer for the whole
// span, which is what answers alone when `from` lies outside the kept days.
template <typename FromIndex, typename AddKept>
auto splitAtKeptDays(const FocusTotals& kept, std::int64_t from, std::int64_t end, FromIndex fromIndex,
                     AddKept addKept) -> std::invoke_result_t<FromIndex&, std::int64_t, std::int64_t> {
  if (from < kept.firstDayStart() || from >= kept.todayStart()) return fromIndex(from, end);
  const std::int64_t firstFullDay = kept.boundaryFrom(from);
  auto answer = fromIndex(from, firstFullDay - 1);
  if (!answer) return answer;
  addKept(firstFullDay, *answer);
  auto today = fromIndex(kept.todayStart(), end);
  if (!today) return today;
  append(*answer, *today);
  return answer;
}

}  // namespace

std::expected<std::vector<DayTotal>, std::string> Store::GetDailyTotals(std::int64_t from, std::int64_t to) {
  return withDb([&](sqlite3* db) { return dailyTotals(db, from, to); });
}

std::expected<FocusTotals*, std::string> Store::freshTotals(sqlite3* db) {
  auto version = Statement::prepare(db, "PRAGMA data_version");
  if (!version) return std::unexpected(version.error());
  if (auto row = version->step(); !row) return std::unexpected(row.error());
  const std::int64_t dataVersion = version->int64(0);
  const std::int64_t t = now();
  if (!totals.fresh(dataVersion, localDayStart(t))) {
    if (auto built = totals.rebuild(db, dataVersion, t); !built) return std::unexpected(built.error());
  }
  return &totals;
}

// Daily totals of [from, now]: the same answer as GetDailyTotals(from, now).
std::expected<std::vector<DayTotal>, std::string> Store::recentDailyTotals(sqlite3* db, std::int64_t from) {
  const std::int64_t to = now();
  auto kept = freshTotals(db);
  if (!kept) return std::unexpected(kept.error());
  return splitAtKeptDays(**kept, from, to, std::bind_front(dailyTotals, db),
                         [&](std::int64_t firstFullDay, std::vector<DayTotal>& days) {
                           (*kept)->appendDaysFrom(firstFullDay, days);
                         });
}

std::expected<std::vector<DayTotal>, std::string> Store::GetContributions(int days) {
  const std::int64_t back = days <= 0 ? 364 : std::min<std::int64_t>(days, maxContributionDays) - 1;
  return withDb([&](sqlite3* db) { return recentDailyTotals(db, addCalendarDays(now(), -back)); });
}

// Focus time of every session that started at or after `since`, future ones
// included.
std::expected<std::int64_t, std::string> Store::sumSince(sqlite3* db, std::int64_t since) {
  auto kept = freshTotals(db);
  if (!kept) return std::unexpected(kept.error());
  return splitAtKeptDays(
      **kept, since, INT64_MAX, std::bind_front(sumBetween, db),
      [&](std::int64_t firstFullDay, std::int64_t& sum) { sum += (*kept)->secondsFrom(firstFullDay); });
}

std::expected<std::int64_t, std::string> Store::currentStreak(sqlite3* db) {
  auto days = recentDailyTotals(db, addCalendarDays(now(), -streakWindowDays));
  if (!days) return std::unexpected(days.error());
  std::set<std::string> focusDays;
  for (const DayTotal& day : *days) {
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
  return withDb([&](sqlite3* db) -> std::expected<Summary, std::string> {
    const std::int64_t today = localMidnight(now());
    const std::int64_t weekStart = addCalendarDays(today, -weekdayMon(today));
    const std::int64_t monthStart = localMonthStart(today);

    Summary summary;
    for (auto [since, destination] :
         {std::pair{today, &summary.TodaySec}, std::pair{weekStart, &summary.WeekSec},
          std::pair{monthStart, &summary.MonthSec}}) {
      auto sum = sumSince(db, since);
      if (!sum) return std::unexpected(sum.error());
      *destination = *sum;
    }
    auto kept = freshTotals(db);
    if (!kept) return std::unexpected(kept.error());
    summary.TotalSec = (*kept)->totalSec();
    summary.Sessions = (*kept)->sessions();
    auto streak = currentStreak(db);
    if (!streak) return std::unexpected(streak.error());
    summary.StreakDay = *streak;
    return summary;
  });
}

}  // namespace velmo
