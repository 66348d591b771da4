/*
 * Runs a session store against a real database file and checks it from two sides: through the
 * values its calls return and through SQL that reads the file directly. Most tests share a fixture
 * that opens a store in a new temporary directory, saves sessions through it and prints the table
 * as one line of text. The last test stands apart: it fixes the clock and the time zone, then
 * compares a long-lived store with a newly opened one after each kind of write.
 */
#include <gtest/gtest.h>

#include "printers.hpp"
#include "sqlite_probe.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"
#include "time_zone.hpp"

namespace velmo {
namespace {

using testing::localTime;
using testing::querySql;
using testing::ScopedTimeZone;
using testing::TempDir;

// Keeps the order of the list, so comparing ids checks the sorting as well as which rows came
// back.
std::vector<std::int64_t> idsOf(const std::vector<Session>& sessions) {
  std::vector<std::int64_t> ids;
  for (const Session& s : sessions) ids.push_back(s.ID);
  return ids;
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty table and
// its first saved session gets id 1. The literal ids in the expected strings depend on that.
class History : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Store::Open(path);
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the store
    // pointer without checking it.
    ASSERT_TRUE(opened) << opened.error();
    store = std::move(*opened);
  }
  // Returns the session as stored, with its id filled in. ASSERT macros cannot be used in a
  // function that returns a value, so a failed save is recorded and the test goes on with an empty
  // Session.
  Session save(Session s) {
    auto saved = store->SaveSession(s);
    EXPECT_TRUE(saved) << saved.error();
    return saved.value_or(Session{});
  }
  // Prints each row as id:start+duration:label in id order, so session 1 starting at 10 for 60 s
  // without a label reads "1:10+60:". group_concat over no rows gives NULL, which COALESCE turns
  // into an empty string. Planned length and completion are not shown, so a test that cares about
  // them must look elsewhere.
  std::string rows() {
    return querySql(
        path,
        "SELECT COALESCE(group_concat(r, ' '), '') FROM (SELECT id || ':' || started_at || '+' || "
        "duration_sec || ':' || label AS r FROM sessions ORDER BY id)");
  }

  // Members are destroyed in reverse order, so the store goes before the directory that holds its
  // file. The path is built from the directory and must stay below it.
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  std::unique_ptr<Store> store;
};

TEST_F(History, PagesRunNewestFirstAndNeverSplitAStartSecond) {
  // Inserted out of time order, so ids say nothing about the order of starts.
  const std::int64_t s300 = save({.StartedAt = 300, .DurationSec = 60}).ID;   // 1
  const std::int64_t s200a = save({.StartedAt = 200, .DurationSec = 60}).ID;  // 2
  const std::int64_t s400 = save({.StartedAt = 400, .DurationSec = 60}).ID;   // 3
  const std::int64_t s200b = save({.StartedAt = 200, .DurationSec = 70}).ID;  // 4
  const std::int64_t s100 = save({.StartedAt = 100, .DurationSec = 60}).ID;   // 5
  const std::int64_t s200c = save({.StartedAt = 200, .DurationSec = 80}).ID;  // 6

  const struct {
    // The range includes its start and excludes its end: 0 to 200 finds only the session at 100,
    // while 100 to 400 finds the one at 100 but not the one at 400.
    std::int64_t from, to;
    // A page may exceed the limit to finish a second. With 0 to 300 and limit 2, the second row
    // falls in second 200, so all three sessions of that second come back, higher ids first.
    int limit;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {0, 1000, 2, {s400, s300}},
      {0, 300, 2, {s200c, s200b, s200a}},  // the limit falls inside second 200
      {0, 300, 1, {s200c, s200b, s200a}},
      {0, 200, 2, {s100}},
      {0, 100, 2, {}},
      {100, 400, 10, {s300, s200c, s200b, s200a, s100}},  // from is inside, to outside
      {201, 400, 1, {s300}},
      {0, 1000, 1000, {s400, s300, s200c, s200b, s200a, s100}},
      {500, 100, 5, {}},
      {INT64_MIN, INT64_MAX, 3, {s400, s300, s200c, s200b, s200a}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(idsOf(store->ListSessions(c.from, c.to, c.limit).value()), c.ids)
        << c.from << ".." << c.to << " limit " << c.limit;
  }

  // Following each page's last start walks every row once, whatever the limit.
  for (int limit : {1, 2, 4}) {
    std::vector<std::int64_t> walked;
    std::int64_t to = 1000;
    // Limit 1 needs the most pages: 400, 300, the three at 200, then 100, then an empty one. The
    // cap of ten ends the loop even if a page kept repeating.
    for (int page = 0; page < 10; ++page) {
      auto rows = store->ListSessions(0, to, limit).value();
      if (rows.empty()) break;
      for (const Session& s : rows) walked.push_back(s.ID);
      // The end of a range is exclusive, so the next page starts strictly before this second. Had
      // the page left out a session of the same second, the walk would never reach it.
      to = rows.back().StartedAt;
    }
    EXPECT_EQ(walked, (std::vector<std::int64_t>{s400, s300, s200c, s200b, s200a, s100})) << limit;
  }
}

TEST_F(History, ListedRowsCarryEveryField) {
  // Each number differs from the others, and the duration of 100 is not the 120 s between start
  // and end, so a swapped or recomputed column would show. The label holds a comma and quotes.
  const Session saved = save({.StartedAt = 50,
                              .EndedAt = 170,
                              .DurationSec = 100,
                              .PlannedSec = 1500,
                              .Label = "a, \"b\"",
                              .Completed = true});
  EXPECT_EQ(store->ListSessions(0, 100, 1).value(), std::vector<Session>{saved});
  EXPECT_EQ(store->AllSessions().value(), std::vector<Session>{saved});
}

TEST_F(History, UpdateWritesStartEndDurationAndLabelOnly) {
  const Session saved = save({.StartedAt = 1000,
                              .EndedAt = 1100,
                              .DurationSec = 100,
                              .PlannedSec = 1500,
                              .Label = "old",
                              .Completed = true});
  // The request gives a planned length of 7 and says nothing of completion, yet the result keeps
  // 1500 and true: both come from the stored row, not from the argument.
  auto updated = store->UpdateSession({.ID = saved.ID,
                                       .StartedAt = 2000,
                                       .EndedAt = 2050,
                                       .DurationSec = 50,
                                       .PlannedSec = 7,
                                       .Label = "new"});
  ASSERT_TRUE(updated) << updated.error();
  const Session expected{.ID = saved.ID,
                         .StartedAt = 2000,
                         .EndedAt = 2050,
                         .DurationSec = 50,
                         .PlannedSec = 1500,
                         .Label = "new",
                         .Completed = true};
  EXPECT_EQ(*updated, expected);
  EXPECT_EQ(store->AllSessions().value(), std::vector<Session>{expected});
  // An unknown id is an error and does not insert; the row dump below still holds a single
  // session.
  EXPECT_EQ(store->UpdateSession({.ID = 99, .DurationSec = 5}).error(), "no session with id 99");
  EXPECT_EQ(rows(), "1:2000+50:new");
}

TEST_F(History, DeleteReturnsTheRowAndRestorePutsItBackUnderItsId) {
  save({.StartedAt = 10, .DurationSec = 60});
  // The middle of three rows is deleted, so a restore that took the next free id instead of the
  // old one would show up as 4 rather than 2.
  const Session second = save(
      {.StartedAt = 20, .EndedAt = 90, .DurationSec = 70, .PlannedSec = 60, .Label = "x", .Completed = true});
  save({.StartedAt = 30, .DurationSec = 60});

  auto deleted = store->DeleteSession(second.ID);
  ASSERT_TRUE(deleted) << deleted.error();
  EXPECT_EQ(*deleted, second);
  EXPECT_EQ(store->DeleteSession(second.ID).error(), "no session with id 2");
  EXPECT_EQ(rows(), "1:10+60: 3:30+60:");

  auto restored = store->RestoreSession(*deleted);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(*restored, second);
  EXPECT_EQ(rows(), "1:10+60: 2:20+70:x 3:30+60:");
  EXPECT_EQ(store->RestoreSession(*deleted).error(), "a session with id 2 already exists");
  // The id alone decides: no stored session has this start or length, but id 1 is taken, so
  // nothing is written.
  EXPECT_EQ(store->RestoreSession({.ID = 1, .StartedAt = 500, .DurationSec = 1}).error(),
            "a session with id 1 already exists");
  EXPECT_EQ(rows(), "1:10+60: 2:20+70:x 3:30+60:");
}

TEST_F(History, LabelTotalsAndRecentLabels) {
  save({.StartedAt = 100, .DurationSec = 60, .Label = "write"});
  save({.StartedAt = 200, .DurationSec = 60, .Label = "read"});
  save({.StartedAt = 300, .DurationSec = 60, .Label = "write"});
  save({.StartedAt = 400, .DurationSec = 120, .Label = "🎧 مرحبا"});
  save({.StartedAt = 500, .DurationSec = 500});  // no label: in no total
  save({.StartedAt = 600, .DurationSec = 120, .Label = "code"});
  save({.StartedAt = 700, .DurationSec = 10, .Label = "read"});

  // Largest total first, and equal totals in label order: code, write and the emoji label all have
  // 120 s. Read comes last with 60 + 10 = 70.
  EXPECT_EQ(
      store->GetLabelTotals(0, 1000).value(),
      (std::vector<LabelTotal>{{"code", 120, 1}, {"write", 120, 2}, {"🎧 مرحبا", 120, 1}, {"read", 70, 2}}));
  // The write at 100 falls before the range and the read at 700 on its excluded end, so both
  // labels drop to one session of 60 s.
  EXPECT_EQ(
      store->GetLabelTotals(200, 700).value(),  // from is inside, to outside
      (std::vector<LabelTotal>{{"code", 120, 1}, {"🎧 مرحبا", 120, 1}, {"read", 60, 1}, {"write", 60, 1}}));
  EXPECT_TRUE(store->GetLabelTotals(500, 600).value().empty());

  // Labels are ordered by their latest use: read at 700, code at 600, the emoji label at 400,
  // write at 300. The unlabelled session at 500 is passed over.
  EXPECT_EQ(store->GetRecentLabels(100).value(),
            (std::vector<std::string>{"read", "code", "🎧 مرحبا", "write"}));
  EXPECT_EQ(store->GetRecentLabels(2).value(), (std::vector<std::string>{"read", "code"}));
}

TEST_F(History, ImportSkipsSessionsAlreadyStoredOrRepeatedAndGivesNewIds) {
  save({.StartedAt = 100, .DurationSec = 60, .Label = "here"});
  // A session counts as already known when start and duration both match; id, end and label play
  // no part. The first entry matches the saved row, the second differs by one second of length,
  // and the fourth repeats the third, which leaves two stored and two skipped.
  auto counts = store->ImportSessions({
      {.ID = 1, .StartedAt = 100, .EndedAt = 500, .DurationSec = 60, .Label = "same run"},  // stored already
      {.ID = 1, .StartedAt = 100, .EndedAt = 161, .DurationSec = 61, .Label = "other length"},
      {.ID = 7, .StartedAt = 300, .EndedAt = 360, .DurationSec = 60, .PlannedSec = 60, .Completed = true},
      {.ID = 8, .StartedAt = 300, .EndedAt = 360, .DurationSec = 60, .Label = "repeat in the file"},
  });
  ASSERT_TRUE(counts) << counts.error();
  EXPECT_EQ(*counts, (ImportCounts{2, 2}));
  EXPECT_EQ(rows(), "1:100+60:here 2:100+61:other length 3:300+60:");
  // The two columns are joined without a separator: planned 60 followed by completed 1.
  EXPECT_EQ(querySql(path, "SELECT planned_sec || completed FROM sessions WHERE id = 3"), "601");
  EXPECT_EQ(store->ImportSessions({}).value(), (ImportCounts{0, 0}));
}

TEST_F(History, AFailedImportStoresNothing) {
  save({.StartedAt = 100, .DurationSec = 60});
  // The trigger refuses the third of four sessions, when two have already been inserted. Only a
  // rollback of the whole import can leave the table as it was.
  querySql(path,
           "CREATE TRIGGER refuse BEFORE INSERT ON sessions WHEN NEW.started_at = 666 "
           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
  // Taken before the import, so the comparison below also catches totals in memory that counted
  // the rows rolled back.
  const auto before = store->GetSummary().value();
  auto counts = store->ImportSessions({{.StartedAt = 200, .DurationSec = 60},
                                       {.StartedAt = 300, .DurationSec = 60},
                                       {.StartedAt = 666, .DurationSec = 60},
                                       {.StartedAt = 700, .DurationSec = 60}});
  EXPECT_EQ(counts.error(), "refused by the test");
  EXPECT_EQ(rows(), "1:100+60:");
  EXPECT_EQ(store->GetSummary().value(), before);
  // The connection is out of the transaction: the next write stands alone.
  save({.StartedAt = 800, .DurationSec = 60});
  EXPECT_EQ(rows(), "1:100+60: 2:800+60:");
}

TEST_F(History, CallsAfterCloseFail) {
  ASSERT_TRUE(store->Close());
  EXPECT_EQ(store->ListSessions(0, 1, 1).error(), "the session store is closed");
  EXPECT_EQ(store->DeleteSession(1).error(), "the session store is closed");
  // Even an empty import, which an open store answers with zero counts, reports the closed store.
  EXPECT_EQ(store->ImportSessions({}).error(), "the session store is closed");
  EXPECT_EQ(store->GetRecentLabels(1).error(), "the session store is closed");
}

// The statistics come partly from totals the store keeps in memory. After
// every kind of write they must match what a store reading the file afresh
// answers.
TEST(HistoryStatistics, KeptTotalsFollowEditsDeletionsRestoresAndImports) {
  ScopedTimeZone zone("Europe/Berlin");
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  const std::int64_t now = localTime(2024, 5, 15, 12);
  // Both stores get the same frozen time, so a day that ends while the test runs cannot make their
  // answers differ.
  const Clock clock = [now] { return now; };
  auto store = std::move(Store::Open(path, clock).value());

  // Large offsets give day numbers below 1, such as 15 - 300 = -285, so this relies on localTime
  // carrying them back into earlier months and years.
  const auto day = [&](int daysBack, int hour) { return localTime(2024, 5, 15 - daysBack, hour); };
  for (int back = 0; back < 10; ++back) {
    ASSERT_TRUE(store->SaveSession({.StartedAt = day(back, 9), .DurationSec = 600 + back}));  // ids 1 to 10
  }
  ASSERT_TRUE(store->SaveSession({.StartedAt = day(2, 15), .DurationSec = 900}));  // id 11
  const auto matchesAFreshReader = [&](const char* after) {
    SCOPED_TRACE(after);
    auto fresh = std::move(Store::Open(path, clock).value());
    EXPECT_EQ(store->GetSummary().value(), fresh->GetSummary().value());
    EXPECT_EQ(store->GetContributions(401).value(), fresh->GetContributions(401).value());
    EXPECT_EQ(store->GetDailyTotals(0, now).value(), fresh->GetDailyTotals(0, now).value());
  };
  // Built before the writes below, so they must update it.
  const Summary first = store->GetSummary().value();
  matchesAFreshReader("saves");

  // An edit that moves a session from one kept day to another and shortens it.
  ASSERT_TRUE(store->UpdateSession(
      {.ID = 11, .StartedAt = day(6, 20), .EndedAt = day(6, 20) + 60, .DurationSec = 60}));
  matchesAFreshReader("an edit");
  EXPECT_EQ(store->GetSummary()->TotalSec, first.TotalSec - 900 + 60);

  // The loop gives each day the id back + 1, so id 5 is the only session four days back. Without
  // it the days in a row ending today are 15, 14, 13 and 12 May, hence the streak of 4 below.
  auto deleted = store->DeleteSession(5);
  ASSERT_TRUE(deleted);
  matchesAFreshReader("a deletion");
  EXPECT_EQ(store->GetSummary()->Sessions, first.Sessions - 1);
  // A streak broken by the deletion.
  EXPECT_EQ(store->GetSummary()->StreakDay, 4);

  ASSERT_TRUE(store->RestoreSession(*deleted));
  matchesAFreshReader("a restore");
  EXPECT_EQ(store->GetSummary()->Sessions, first.Sessions);
  EXPECT_EQ(store->GetSummary()->StreakDay, first.StreakDay);

  ASSERT_TRUE(
      store->ImportSessions({{.StartedAt = day(12, 9), .DurationSec = 100},       // a new day
                             {.StartedAt = day(0, 9), .DurationSec = 600},        // already stored
                             {.StartedAt = day(300, 9), .DurationSec = 200},      // far back, still kept
                             {.StartedAt = day(2000, 9), .DurationSec = 300}}));  // before the kept days
  matchesAFreshReader("an import");
  // Four sessions went in and one was a repeat of id 1. The session from 2000 days back still
  // counts here, although it lies before the days kept in memory.
  EXPECT_EQ(store->GetSummary()->Sessions, first.Sessions + 3);
}

}  // namespace
}  // namespace velmo
