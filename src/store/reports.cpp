#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

#include "store/local_time.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"

// The report of a range: one pass over the covering index gives the total,
// each day's sum (for the goal days) and each label's. The pass runs inside
// SQLite as an aggregate function, which spares each of a year's hundred
// thousand rows its trip out through step() (a sixth of the report's time).
namespace velmo {
namespace {

// Looks labels up by the text SQLite holds for the row, copying only a new one.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Sums {
  std::int64_t totalSec = 0;
  std::int64_t sessions = 0;
  // Each local day's focus, by the second it starts.
  std::unordered_map<std::int64_t, std::int64_t> days;
  std::unordered_map<std::string, LabelTotal, TextHash, std::equal_to<>> labels;
  // The local day of the last row and its focus so far: rows come in start
  // order, so the time zone is asked again only when a day ends.
  std::int64_t dayStart = 0;
  std::int64_t nextDayStart = INT64_MIN;
  std::int64_t daySec = 0;

  void add(std::int64_t startedAt, std::string_view label, std::int64_t seconds) {
    if (startedAt < dayStart || startedAt >= nextDayStart) {
      closeDay();
      dayStart = localDayStart(startedAt);
      nextDayStart = nextLocalDayStart(dayStart);
    }
    daySec += seconds;
    totalSec += seconds;
    ++sessions;
    auto found = labels.find(label);
    if (found == labels.end()) found = labels.emplace(std::string(label), LabelTotal{}).first;
    found->second.Seconds += seconds;
    ++found->second.Sessions;
  }

  void closeDay() {
    if (daySec > 0) days[dayStart] += daySec;
    daySec = 0;
  }
};

void addRow(sqlite3_context* context, int, sqlite3_value** values) {
  auto* sums = static_cast<Sums*>(sqlite3_user_data(context));
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
  const std::string_view label =
      text == nullptr ? std::string_view{} : std::string_view(text, sqlite3_value_bytes(values[1]));
  try {
    sums->add(sqlite3_value_int64(values[0]), label, sqlite3_value_int64(values[2]));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

void finishRows(sqlite3_context* context) { sqlite3_result_null(context); }

constexpr const char* kSumRows = "velmo_report_rows";

// The pass, with the function there for it alone.
std::expected<void, std::string> sumRange(sqlite3* db, std::int64_t from, std::int64_t to, Sums& sums) {
  if (sqlite3_create_function_v2(db, kSumRows, 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, &sums, nullptr, addRow,
                                 finishRows, nullptr) != SQLITE_OK) {
    return std::unexpected(sqlite3_errmsg(db));
  }
  // The statement is finalised before the function goes.
  const auto ran = [&]() -> std::expected<bool, std::string> {
    auto scan = Statement::prepare(db, std::string("SELECT ") + kSumRows +
                                           "(started_at, label, duration_sec) FROM sessions\n"
                                           "WHERE started_at >= ? AND started_at < ?");
    if (!scan) return std::unexpected(scan.error());
    return scan->bind(1, from).bind(2, to).step();
  }();
  sqlite3_create_function_v2(db, kSumRows, 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!ran) return std::unexpected(ran.error());
  sums.closeDay();
  return {};
}

}  // namespace

std::expected<Report, std::string> Store::GetReport(std::int64_t from, std::int64_t to, std::int64_t dailyGoalSec) {
  return withDb([&](sqlite3* db) { return reportLocked(db, from, to, dailyGoalSec); });
}

std::expected<Report, std::string> Store::reportLocked(sqlite3* db, std::int64_t from, std::int64_t to,
                                                       std::int64_t dailyGoalSec) {
  Sums sums;
  if (auto summed = sumRange(db, from, to, sums); !summed) return std::unexpected(summed.error());
  Report report;
  report.TotalSec = sums.totalSec;
  report.Sessions = sums.sessions;
  if (dailyGoalSec > 0) {
    report.GoalDays =
        std::ranges::count_if(sums.days, [&](const auto& day) { return day.second >= dailyGoalSec; });
  }
  for (auto& [text, total] : sums.labels) {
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
