#include <gtest/gtest.h>

#include <climits>

#include "printers.hpp"
#include "store/local_time.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"
#include "time_zone.hpp"

namespace velmo {
namespace {

using testing::localTime;
using testing::ScopedTimeZone;
using testing::TempDir;

constexpr std::int64_t hour = 3600;

// A store whose clock reads a fixed instant. Berlin keeps daylight saving:
// clocks go forward on 2024-03-31 and back on 2024-10-27.
class Statistics : public ::testing::Test {
 protected:
  void openAt(std::int64_t instant) {
    now = instant;
    auto opened = Store::Open(dir.path("velmo.db"), [this] { return now; });
    ASSERT_TRUE(opened) << opened.error();
    store = std::move(*opened);
  }
  void save(std::int64_t startedAt, std::int64_t seconds) {
    ASSERT_TRUE(store->SaveSession({.StartedAt = startedAt, .EndedAt = startedAt + seconds, .DurationSec = seconds}));
  }

  ScopedTimeZone zone{"Europe/Berlin"};
  TempDir dir;
  std::int64_t now = 0;
  std::unique_ptr<Store> store;
};

TEST_F(Statistics, EmptyTableGivesEmptyListsAndZeros) {
  openAt(localTime(2024, 5, 15, 12));
  EXPECT_TRUE(store->GetDailyTotals(0, now).value().empty());
  EXPECT_TRUE(store->GetContributions(365).value().empty());
  EXPECT_EQ(store->GetSummary().value(), Summary{});
}

TEST_F(Statistics, DailyTotalsGroupByLocalStartDateInclusiveOfBothEnds) {
  openAt(localTime(2024, 5, 15, 12));
  const std::int64_t lateEvening = localTime(2024, 5, 10, 23, 30);
  save(lateEvening, 2 * hour);  // runs past midnight, still counts on the 10th
  save(localTime(2024, 5, 9, 8), 60);
  save(localTime(2024, 5, 9, 20), 40);
  save(localTime(2024, 5, 11, 0, 0), 0);

  EXPECT_EQ(store->GetDailyTotals(0, now).value(),
            (std::vector<DayTotal>{{"2024-05-09", 100}, {"2024-05-10", 7200}, {"2024-05-11", 0}}));
  EXPECT_EQ(store->GetDailyTotals(lateEvening, lateEvening).value(), (std::vector<DayTotal>{{"2024-05-10", 7200}}));
}

TEST_F(Statistics, ContributionsStepBackCalendarDaysKeepingTheClockTimeAcrossDaylightSaving) {
  // 2024-03-30 had 24 hours but the night to the 31st only 23: a step of one
  // calendar day from 12:00 on the 31st lands on 12:00 on the 30th.
  openAt(localTime(2024, 3, 31, 12));
  save(localTime(2024, 3, 30, 11, 30), 10);  // 24.5 hours back in clock time, 23.5 real hours
  save(localTime(2024, 3, 30, 12, 30), 20);
  save(localTime(2024, 3, 31, 11), 30);
  EXPECT_EQ(store->GetContributions(2).value(), (std::vector<DayTotal>{{"2024-03-30", 20}, {"2024-03-31", 30}}));
  EXPECT_EQ(store->GetContributions(1).value(), std::vector<DayTotal>{});
}

TEST_F(Statistics, ContributionsWithoutAPositiveCountCoverTheLastYear) {
  openAt(localTime(2024, 5, 15, 12));
  // 364 calendar days back is 2023-05-17, since 2024 has a 29 February.
  save(localTime(2023, 5, 17, 12, 30), 5);  // after that day's clock time: inside
  save(localTime(2023, 5, 17, 11, 30), 7);  // before it: outside
  save(localTime(2023, 5, 16, 12, 30), 9);  // 365 days back: outside
  const std::vector<DayTotal> lastYear{{"2023-05-17", 5}};
  for (int days : {365, 0, -3}) EXPECT_EQ(store->GetContributions(days).value(), lastYear) << days;
}

TEST_F(Statistics, ContributionsOfTheLargestCountsLookBackACentury) {
  openAt(localTime(2024, 5, 15, 12));
  save(localTime(1930, 1, 1, 12), 3);  // inside a century
  save(localTime(1920, 1, 1, 12), 4);  // beyond it
  const std::vector<DayTotal> century{{"1930-01-01", 3}};
  for (int days : {36525, 1000000, INT_MAX}) EXPECT_EQ(store->GetContributions(days).value(), century) << days;
}

TEST_F(Statistics, WeekdayMonCountsFromMonday) {
  const struct {
    int day;
    int expected;
  } cases[] = {{13, 0}, {14, 1}, {17, 4}, {18, 5}, {19, 6}, {20, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(weekdayMon(localTime(2024, 5, c.day, 23, 59)), c.expected) << "2024-05-" << c.day;
  }
}

TEST_F(Statistics, SummaryPeriodsStartAtLocalMidnights) {
  struct Case {
    const char* name;
    std::int64_t now;
    Summary expected;
  };
  // Durations are distinct powers of two, so each total names its sessions.
  const std::pair<std::int64_t, std::int64_t> sessions[] = {
      {localTime(2024, 2, 29, 23, 30), 1},  // Thursday, the month before
      {localTime(2024, 3, 1, 0, 30), 2},    // Friday, the first of the month
      {localTime(2024, 3, 24, 23, 59), 4},  // Sunday
      {localTime(2024, 3, 25, 0, 0), 8},    // Monday
      {localTime(2024, 3, 31, 10), 16},     // Sunday, after the clocks went forward
  };
  const Case cases[] = {
      {"a Monday: the week is today", localTime(2024, 3, 25, 9), {8, 8, 14, 15, 4, 2}},
      {"a Sunday: the week reaches back to Monday", localTime(2024, 3, 31, 18), {16, 24, 30, 31, 5, 1}},
      {"the first of a month: the month is today", localTime(2024, 3, 1, 9), {2, 3, 2, 3, 2, 2}},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    now = c.now;
    auto opened = Store::Open(fresh.path("velmo.db"), [this] { return now; });
    ASSERT_TRUE(opened);
    store = std::move(*opened);
    for (auto [startedAt, seconds] : sessions) {
      if (startedAt <= now) save(startedAt, seconds);  // a later start would count as well
    }
    EXPECT_EQ(store->GetSummary().value(), c.expected) << c.name;
  }
}

TEST_F(Statistics, StreakCountsConsecutiveDaysEndingTodayOrYesterday) {
  struct Case {
    const char* name;
    std::vector<int> daysBack;  // days with focus time, counted back from today
    std::int64_t streak;
  };
  const Case cases[] = {
      {"today, yesterday and the day before", {0, 1, 2}, 3},
      {"yesterday and the day before, nothing yet today", {1, 2}, 2},
      {"only today", {0}, 1},
      {"nothing today or yesterday", {2, 3, 4}, 0},
      {"a gap two days back ends it", {0, 1, 3, 4}, 2},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    now = localTime(2024, 11, 5, 10);
    auto opened = Store::Open(fresh.path("velmo.db"), [this] { return now; });
    ASSERT_TRUE(opened);
    store = std::move(*opened);
    for (int back : c.daysBack) save(localTime(2024, 11, 5 - back, 9), 60);
    EXPECT_EQ(store->GetSummary()->StreakDay, c.streak) << c.name;
  }
}

TEST_F(Statistics, StreakFollowsLocalDatesAndIgnoresZeroLengthDays) {
  // The clocks went back on 2024-10-27: that day had 25 hours.
  openAt(localTime(2024, 10, 28, 0, 30));
  save(localTime(2024, 10, 25, 9), 60);
  save(localTime(2024, 10, 26, 23, 30), 2 * hour);  // counts on the 26th only
  save(localTime(2024, 10, 27, 23, 30), 60);
  save(localTime(2024, 10, 28, 0, 10), 0);  // today, but no focus time
  EXPECT_EQ(store->GetSummary()->StreakDay, 3);

  save(localTime(2024, 10, 24, 9), 0);
  save(localTime(2024, 10, 23, 9), 60);
  EXPECT_EQ(store->GetSummary()->StreakDay, 3) << "a day of zero seconds breaks the streak";
}

}  // namespace
}  // namespace velmo
