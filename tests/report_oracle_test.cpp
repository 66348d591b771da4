/*
 * Checks the store's reports and its history of one label against SQL run directly on the same
 * database file. The store is opened first, since that creates the sessions table, and the two
 * larger tests then insert rows through querySql. The zone must be set before `now` and the range
 * bounds are computed, because they and the day buckets depend on it. Results are compared as
 * text, the form in which querySql gives its answer.
 */
#include <gtest/gtest.h>

#include "sqlite_probe.hpp"
#include "store/local_time.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"
#include "time_zone.hpp"

// Reports bucket sessions into local days and labels in C++ in one pass over
// the index. A naive SQL scan with SQLite's date(..., 'localtime') is the
// oracle, in zones with daylight saving at and off midnight and odd offsets.
namespace velmo {
namespace {

using testing::localTime;
using testing::querySql;
using testing::ScopedTimeZone;
using testing::TempDir;

// The range is half-open on the start time: a session starting at `to` is left out, and one that
// starts inside but ends later counts whole.
std::string range(std::int64_t from, std::int64_t to) {
  return " FROM sessions WHERE started_at >= " + std::to_string(from) + " AND started_at < " + std::to_string(to);
}

// Builds text such as "late=14400/2,read=300/2": seconds, then number of sessions, with the
// largest sum first and ties by label. The form must stay in step with joined(). group_concat over
// no rows gives NULL, which COALESCE turns into the empty text that joined() gives for no labels.
std::string oracleLabels(const std::string& db, std::int64_t from, std::int64_t to) {
  return querySql(db, "SELECT COALESCE(group_concat(l || '=' || s || '/' || n, ','), '') FROM ("
                      "SELECT label AS l, SUM(duration_sec) AS s, COUNT(*) AS n" +
                          range(from, to) + " GROUP BY label ORDER BY s DESC, label)");
}

std::string oracleGoalDays(const std::string& db, std::int64_t from, std::int64_t to, std::int64_t goal) {
  // Without this, a goal of 0 would count every day that has a session, because any sum of
  // durations reaches 0.
  if (goal == 0) return "0";
  return querySql(db, "SELECT COUNT(*) FROM (SELECT date(started_at, 'unixepoch', 'localtime') AS d" +
                          range(from, to) + " GROUP BY d HAVING SUM(duration_sec) >= " + std::to_string(goal) + ")");
}

// Calendar days from the later of `from` and the first session to the
// earlier of the range's last second and now.
std::string oracleDays(const std::string& db, std::int64_t from, std::int64_t to, std::int64_t now) {
  // Taking date() first drops the time of day, so the difference is in whole calendar days even
  // across a day of 23 or 25 hours. Adding 1 counts both ends: 1 March to 31 March gives 30 + 1 =
  // 31. For all time, the INT64_MIN start gives way to the first session. A range wholly after now
  // has e < s and gives 0.
  return querySql(db, "SELECT CASE WHEN e < s THEN 0 ELSE CAST(julianday(date(e, 'unixepoch', 'localtime')) - "
                      "julianday(date(s, 'unixepoch', 'localtime')) + 1 AS INTEGER) END FROM ("
                      "SELECT MAX(" + std::to_string(from) + ", MIN(started_at)) AS s, MIN(" +
                          std::to_string(to) + " - 1, " + std::to_string(now) + ") AS e FROM sessions)");
}

std::string joined(const std::vector<LabelTotal>& labels) {
  std::string text;
  for (const LabelTotal& l : labels) {
    text += (text.empty() ? "" : ",") + l.Label + "=" + std::to_string(l.Seconds) + "/" + std::to_string(l.Sessions);
  }
  return text;
}

// Sessions every 97 minutes over two years, under four labels and none,
// with late-evening runs across midnight.
void fill(const std::string& db, std::int64_t now) {
  const std::int64_t from = now - 730LL * 86400;
  // Each session lasts 1 to 3000 seconds, less than the 5820 between starts, so these never
  // overlap. The recursion runs on until a day after now: a range that reaches those sessions
  // counts them in its totals, while its day count stops at now.
  querySql(db, "WITH RECURSIVE t(x) AS (SELECT " + std::to_string(from) + " UNION ALL SELECT x + 5820 FROM t WHERE x < " +
                   std::to_string(now + 86400) +
                   ") INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label) "
                   "SELECT x, x + 1 + x % 3000, 1 + x % 3000, 0, "
                   "CASE x % 5 WHEN 0 THEN '' WHEN 1 THEN 'write' WHEN 2 THEN 'read' WHEN 3 THEN 'Read' "
                   "ELSE 'ünïcode' END FROM t");
  for (int back = 0; back < 730; back += 3) {
    // On a 24-hour day this is 23:30 and the session ends at 01:30 the next day; where the clock
    // went back an hour earlier that day, it is 22:30. All 7200 seconds belong to the day of the
    // start, as oracleGoalDays groups by started_at.
    const std::int64_t lateEvening = localDayStart(addCalendarDays(now, -back)) + 23 * 3600 + 30 * 60;
    querySql(db, "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label) VALUES (" +
                     std::to_string(lateEvening) + ", " + std::to_string(lateEvening + 7200) + ", 7200, 0, 'late')");
  }
}

TEST(ReportOracle, ReportsMatchANaiveScanAcrossZonesRangesAndGoals) {
  const struct {
    const char* zone;
    int year, month, day, hour;
  } cases[] = {
      {"Europe/Berlin", 2024, 10, 27, 23},  // the 25-hour day
      {"America/Havana", 2024, 3, 10, 12},  // midnight skipped that day
      {"Asia/Kathmandu", 2024, 12, 31, 23}, // +05:45, the last hour of a year
      {"Australia/Lord_Howe", 2025, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ScopedTimeZone zone(c.zone);
    TempDir dir;
    const std::string db = dir.path("velmo.db");
    const std::int64_t now = localTime(c.year, c.month, c.day, c.hour);
    // The fixed clock makes the store and oracleDays end the day count at the same instant. The
    // lambda refers to `now`, which therefore has to outlive the store.
    auto opened = Store::Open(db, [&] { return now; });
    ASSERT_TRUE(opened) << opened.error();
    Store& store = **opened;
    fill(db, now);

    const std::int64_t thisYear = localTime(c.year, 1, 1);
    const std::int64_t thisMonth = localMonthStart(now);
    // Forty calendar days from the first of a month land in the next month. "nothing" starts 10
    // days after now, past the last session fill() writes, and "backwards" ends before it starts,
    // so both must give zero totals and zero days.
    const struct {
      const char* name;
      std::int64_t from, to;
    } ranges[] = {
        {"this year", thisYear, localTime(c.year + 1, 1, 1)},
        {"last year", localTime(c.year - 1, 1, 1), thisYear},
        {"this month", thisMonth, addCalendarDays(thisMonth, 40)},
        {"a March", localTime(c.year, 3, 1), localTime(c.year, 4, 1)},
        {"an October", localTime(c.year, 10, 1), localTime(c.year, 11, 1)},
        {"all time", INT64_MIN, INT64_MAX},
        {"nothing", now + 10 * 86400, now + 20 * 86400},
        {"backwards", thisMonth, thisYear - 1},
    };
    for (const auto& r : ranges) {
      for (std::int64_t goal : {0, 3600, 4 * 3600}) {
        SCOPED_TRACE(std::string(r.name) + " goal " + std::to_string(goal));
        auto report = store.GetReport(r.from, r.to, goal);
        ASSERT_TRUE(report) << report.error();
        EXPECT_EQ(std::to_string(report->TotalSec),
                  querySql(db, "SELECT COALESCE(SUM(duration_sec), 0)" + range(r.from, r.to)));
        EXPECT_EQ(std::to_string(report->Sessions), querySql(db, "SELECT COUNT(*)" + range(r.from, r.to)));
        EXPECT_EQ(joined(report->Labels), oracleLabels(db, r.from, r.to));
        EXPECT_EQ(std::to_string(report->GoalDays), oracleGoalDays(db, r.from, r.to, goal));
        const std::string days = r.to <= r.from ? "0" : oracleDays(db, r.from, r.to, now);
        EXPECT_EQ(std::to_string(report->Days), days);
        if (report->Days > 0) {
          // Half a second of slack allows an average rounded to whole seconds; with zero days
          // there is nothing to divide by.
          EXPECT_NEAR(report->DailyAverageSec, static_cast<double>(report->TotalSec) / report->Days, 0.5);
        }
      }
    }
  }
}

TEST(ReportOracle, EmptyStoreGivesAnEmptyReport) {
  TempDir dir;
  auto store = Store::Open(dir.path("velmo.db"));
  ASSERT_TRUE(store);
  EXPECT_EQ((*store)->GetReport(INT64_MIN, INT64_MAX, 3600).value(), Report{});
}

TEST(ReportOracle, HistoryOfOneLabelPagesLikeTheWholeHistory) {
  ScopedTimeZone zone("Europe/Berlin");
  TempDir dir;
  const std::string db = dir.path("velmo.db");
  const std::int64_t now = localTime(2024, 6, 1, 12);
  auto opened = Store::Open(db, [&] { return now; });
  ASSERT_TRUE(opened);
  Store& store = **opened;
  fill(db, now);
  // Two sessions of one label in one second: a page never splits them.
  querySql(db, "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label) VALUES "
               "(1717000000, 1717000100, 100, 0, 'read'), (1717000000, 1717000200, 200, 0, 'read')");
  for (const std::string label : {"read", "", "nobody"}) {
    SCOPED_TRACE(label);
    const std::string oracle = querySql(
        db, "SELECT COALESCE(group_concat(id, ','), '') FROM (SELECT id FROM sessions WHERE label = '" + label +
                "' AND started_at >= 1715000000 AND started_at < 1717000001 ORDER BY started_at DESC, id DESC)");
    std::string pages;
    std::int64_t to = 1717000001;
    // `to` is exclusive, so each page continues before the oldest start of the previous one. Even
    // with a limit of 1, the page at 1717000000 must hold both 'read' sessions: if it held one,
    // moving `to` there would lose the other. At most 344 of the evenly spaced sessions fit the
    // window of 2,000,001 seconds, so 1000 rounds suffice, and the bound ends the loop should
    // pages never run out.
    for (int guard = 0; guard < 1000; ++guard) {
      auto page = store.ListSessionsWithLabel(label, 1715000000, to, 1);
      ASSERT_TRUE(page) << page.error();
      if (page->empty()) break;
      for (const Session& s : *page) {
        EXPECT_EQ(s.Label, label);
        pages += (pages.empty() ? "" : ",") + std::to_string(s.ID);
      }
      to = page->back().StartedAt;
    }
    EXPECT_EQ(pages, oracle);
  }
}

}  // namespace
}  // namespace velmo
