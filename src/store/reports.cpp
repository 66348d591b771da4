#include <algorithm>
#include <unordered_map>

#include "store/local_time.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"

// The report of a range: one pass over the covering index in start order
// gives the total, each day's sum (for the goal days) and each label's.
namespace velmo {
namespace {

// Sessions of one local date, summed while the scan is inside it.
class DayGoals {
 public:
  explicit DayGoals(std::int64_t goalSec) : goalSec(goalSec) {}

  void add(std::int64_t startedAt, std::int64_t seconds) {
    if (startedAt >= nextDayStart) {
      close();
      nextDayStart = nextLocalDayStart(localDayStart(startedAt));
    }
    daySec += seconds;
  }

  std::int64_t reached() {
    close();
    return count;
  }

 private:
  void close() {
    if (goalSec > 0 && daySec >= goalSec) ++count;
    daySec = 0;
  }

  std::int64_t goalSec;
  std::int64_t nextDayStart = INT64_MIN;
  std::int64_t daySec = 0;
  std::int64_t count = 0;
};

}  // namespace

std::expected<Report, std::string> Store::GetReport(std::int64_t from, std::int64_t to, std::int64_t dailyGoalSec) {
  return withDb([&](sqlite3* db) { return reportLocked(db, from, to, dailyGoalSec); });
}

std::expected<Report, std::string> Store::reportLocked(sqlite3* db, std::int64_t from, std::int64_t to,
                                                       std::int64_t dailyGoalSec) {
  auto scan = Statement::prepare(db,
                                 "SELECT started_at, label, duration_sec FROM sessions\n"
                                 "WHERE started_at >= ? AND started_at < ? ORDER BY started_at");
  if (!scan) return std::unexpected(scan.error());
  scan->bind(1, from).bind(2, to);

  Report report;
  DayGoals goals(dailyGoalSec);
  std::unordered_map<std::string, LabelTotal> labels;
  for (;;) {
    auto row = scan->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    const std::int64_t seconds = scan->int64(2);
    goals.add(scan->int64(0), seconds);
    report.TotalSec += seconds;
    ++report.Sessions;
    LabelTotal& label = labels[scan->text(1)];
    label.Seconds += seconds;
    ++label.Sessions;
  }
  report.GoalDays = goals.reached();
  for (auto& [text, total] : labels) {
    total.Label = text;
    report.Labels.push_back(std::move(total));
  }
  std::ranges::sort(report.Labels, [](const LabelTotal& a, const LabelTotal& b) {
    return a.Seconds != b.Seconds ? a.Seconds > b.Seconds : a.Label < b.Label;
  });

  // An open start ("all time") counts the days from the first session on.
  auto first = Statement::prepare(db, "SELECT MIN(started_at) IS NULL, COALESCE(MIN(started_at), 0) FROM sessions");
  if (!first) return std::unexpected(first.error());
  if (auto row = first->step(); !row) return std::unexpected(row.error());
  if (first->int64(0) != 0 || to <= from) return report;  // no session at all, or no range
  const std::int64_t start = std::max(from, first->int64(1));
  const std::int64_t end = std::min(to - 1, now());
  if (end >= start) report.Days = localDayNumber(end) - localDayNumber(start) + 1;
  if (report.Days > 0) report.DailyAverageSec = (report.TotalSec + report.Days / 2) / report.Days;
  return report;
}

}  // namespace velmo
