#include <gtest/gtest.h>

#include "printers.hpp"
#include "sqlite_probe.hpp"
#include "store/local_time.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"
#include "time_zone.hpp"

// The statistics keep day totals in memory and bucket sessions into local
// days in C++. SQLite's own date(..., 'localtime') grouping, the way they were
// first computed, is the oracle: the answers must be the same in zones with
// odd offsets, daylight saving at and off midnight, and half-hour shifts.
namespace velmo {
namespace {

using testing::localTime;
using testing::querySql;
using testing::ScopedTimeZone;
using testing::TempDir;

std::string oracleContributions(const std::string& db, std::int64_t now, int days) {
  const std::int64_t from = addCalendarDays(now, -(days - 1));
  return querySql(db, "SELECT COALESCE(group_concat(d || '=' || s, ','), '') FROM ("
                      "SELECT date(started_at, 'unixepoch', 'localtime') AS d, SUM(duration_sec) AS s FROM sessions "
                      "WHERE started_at BETWEEN " + std::to_string(from) + " AND " + std::to_string(now) +
                      " GROUP BY d ORDER BY d)");
}

std::string oracleSince(const std::string& db, std::int64_t since) {
  return querySql(db, "SELECT COALESCE(SUM(duration_sec), 0) FROM sessions WHERE started_at >= " +
                          std::to_string(since));
}

std::string joined(const std::vector<DayTotal>& days) {
  std::string text;
  for (const DayTotal& day : days) text += (text.empty() ? "" : ",") + day.Date + "=" + std::to_string(day.Seconds);
  return text;
}

// Sessions every 97 minutes (so at every time of day) over the last 430
// days, 23:30 runs of two hours across midnight, and a zero-length one.
void fill(const std::string& db, std::int64_t now) {
  const std::int64_t from = now - 430LL * 86400;
  querySql(db, "WITH RECURSIVE t(x) AS (SELECT " + std::to_string(from) + " UNION ALL SELECT x + 5820 FROM t WHERE x < " +
                   std::to_string(now + 86400) +
                   ") INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec) "
                   "SELECT x, x + 1 + x % 3000, 1 + x % 3000, 0 FROM t");
  for (int back = 0; back < 430; back += 7) {
    const std::int64_t lateEvening = localDayStart(addCalendarDays(now, -back)) + 23 * 3600 + 30 * 60;
    querySql(db, "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec) VALUES (" +
                     std::to_string(lateEvening) + ", " + std::to_string(lateEvening + 7200) + ", 7200, 0)");
  }
  querySql(db, "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec) VALUES (" +
                   std::to_string(now - 3 * 86400) + ", 0, 0, 0)");
}

TEST(StatisticsOracle, AnswersMatchSqliteDateGroupingAcrossZonesAndChanges) {
  const struct {
    const char* zone;
    int year, month, day, hour, minute;  // a local "now" near a change, or an odd time
  } cases[] = {
      {"Europe/Berlin", 2024, 3, 31, 3, 30},       // just after spring forward
      {"Europe/Berlin", 2024, 10, 27, 23, 59},     // end of the 25-hour day
      {"Asia/Kathmandu", 2024, 6, 1, 0, 10},       // +05:45, just after midnight
      {"Australia/Lord_Howe", 2024, 4, 7, 1, 45},  // in the half hour repeated at fall back
      {"Australia/Lord_Howe", 2024, 10, 6, 12, 0}, // the day of a half-hour spring forward
      {"America/Havana", 2024, 3, 10, 1, 30},      // midnight skipped that day
      {"America/Havana", 2024, 11, 3, 0, 30},      // the hour after midnight repeated
      {"America/Havana", 2025, 1, 1, 23, 30},      // a new year, and the changes a year back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
    ScopedTimeZone zone(c.zone);
    TempDir dir;
    const std::string db = dir.path("velmo.db");
    std::int64_t now = localTime(c.year, c.month, c.day, c.hour, c.minute);
    auto opened = Store::Open(db, [&] { return now; });
    ASSERT_TRUE(opened) << opened.error();
    Store& store = **opened;
    fill(db, now);

    const auto check = [&] {
      for (int days : {1, 2, 30, 365, 401}) {
        EXPECT_EQ(joined(store.GetContributions(days).value()), oracleContributions(db, now, days)) << days;
      }
      const Summary summary = store.GetSummary().value();
      const std::int64_t today = localMidnight(now);
      EXPECT_EQ(std::to_string(summary.TodaySec), oracleSince(db, today));
      EXPECT_EQ(std::to_string(summary.WeekSec), oracleSince(db, addCalendarDays(today, -weekdayMon(today))));
      EXPECT_EQ(std::to_string(summary.MonthSec), oracleSince(db, localMonthStart(today)));
      EXPECT_EQ(std::to_string(summary.TotalSec), oracleSince(db, INT64_MIN));
      EXPECT_EQ(std::to_string(summary.Sessions), querySql(db, "SELECT COUNT(*) FROM sessions"));
    };
    check();
    // Inserts through the store update what it keeps; a day later it starts afresh.
    ASSERT_TRUE(store.SaveSession({.StartedAt = now - 86400 - 600, .DurationSec = 321}));
    ASSERT_TRUE(store.SaveSession({.StartedAt = now - 200 * 86400, .DurationSec = 654}));
    check();
    now += 86400 + 3600;
    check();
  }
}

}  // namespace
}  // namespace velmo
