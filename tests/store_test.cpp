/*
 * Exercises Store on real SQLite files, plus one in-memory database. Many tests write through the
 * store and read the same file back with querySql on a second connection, so they check what
 * reached the database and not just what the store answers. Where a test has both, the TempDir is
 * declared before the store, so the store is destroyed first and the folder is still there while
 * it shuts down.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "printers.hpp"
#include "sqlite_probe.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"

namespace velmo {
namespace {

using testing::querySql;
using testing::TempDir;

// Turns a failed open into a test failure that carries the store's error text, and returns null in
// that case.
std::unique_ptr<Store> openStore(const std::string& path) {
  auto store = Store::Open(path);
  EXPECT_TRUE(store) << store.error();
  return store ? std::move(*store) : nullptr;
}

TEST(Store, FirstOpenCreatesSchemaInWalModeAndReopeningKeepsEverything) {
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  {
    // This store lives in an inner scope, so the checks after it can only see what was kept in the
    // file.
    auto store = openStore(path);
    ASSERT_TRUE(store->SaveSession({.StartedAt = 100, .EndedAt = 200, .DurationSec = 100}));
    ASSERT_TRUE(store->SetSetting("background", R"({"kind":"preset"})"));
    EXPECT_EQ(store->JournalMode(), "wal");
    ASSERT_TRUE(store->Close());
  }
  // WAL mode is recorded in the database file itself, which is why a fresh connection reports it
  // too.
  EXPECT_EQ(querySql(path, "PRAGMA journal_mode"), "wal");
  // Names beginning with sqlite_ belong to SQLite itself and are left out. The list is exact and
  // alphabetical, so adding a table or index to the schema means adding its name here.
  EXPECT_EQ(querySql(path,
                     "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                     "WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite_%' ORDER BY name)"),
            "idx_sessions_label_started,idx_sessions_local_clock,"
            "idx_sessions_started_duration,idx_sessions_started_label,idx_sessions_uid,sessions,settings,tombstones");

  auto again = openStore(path);
  auto summary = again->GetSummary();
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->Sessions, 1);
  EXPECT_EQ(again->GetSettings().value().at("background"), R"({"kind":"preset"})");
}

TEST(Store, ReportsTheJournalModeWhereWalIsRefused) {
  // An in-memory database cannot use WAL and stays in "memory" mode; opening it must succeed all
  // the same.
  auto inMemory = openStore(":memory:");
  EXPECT_EQ(inMemory->JournalMode(), "memory");
}

TEST(Store, OpenFailsWithSqliteTextWhenTheFileCannotBeADatabase) {
  TempDir dir;
  // SQLite can create a missing file but not a missing folder.
  auto missingFolder = Store::Open(dir.path("missing/velmo.db"));
  ASSERT_FALSE(missingFolder);
  EXPECT_EQ(missingFolder.error(), "unable to open database file");

  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Open reads it.
  std::ofstream(dir.path("text.db")) << "this is not a database, only some text that fills the header";
  auto notADatabase = Store::Open(dir.path("text.db"));
  ASSERT_FALSE(notADatabase);
  EXPECT_EQ(notADatabase.error(), "file is not a database");
}

TEST(Store, SaveSessionStoresEveryFieldAndReturnsTheNewRowId) {
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  auto store = openStore(path);

  // The ID of 999 must be ignored: the first row of an empty table gets 1. The negative times,
  // with the end before the start, must come back unchanged.
  const Session sent{.ID = 999, .StartedAt = -5, .EndedAt = -10, .DurationSec = 7, .PlannedSec = 3,
                     .Label = "", .Completed = true};
  auto first = store->SaveSession(sent);
  ASSERT_TRUE(first);
  Session expected = sent;
  expected.ID = 1;
  EXPECT_EQ(*first, expected);

  auto second = store->SaveSession({.ID = 0, .Label = "deep work", .Completed = false});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ID, 2);

  // Nothing is validated; booleans are stored as 1/0 and the empty label as '' (not NULL).
  EXPECT_EQ(querySql(path, "SELECT started_at || '|' || ended_at || '|' || duration_sec || '|' || planned_sec || '|' "
                           "|| quote(label) || '|' || completed FROM sessions WHERE id = 1"),
            "-5|-10|7|3|''|1");
  EXPECT_EQ(querySql(path, "SELECT quote(label) || '|' || completed FROM sessions WHERE id = 2"), "'deep work'|0");
}

TEST(Store, SavingTheSameRunAgainStoresNoSecondRow) {
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  auto store = openStore(path);
  const Session run{.StartedAt = 1000, .EndedAt = 1090, .DurationSec = 90, .Label = "a"};
  // Start and duration together identify a run. The resend below differs in end time and label,
  // yet must get this row's ID back.
  const auto first = store->SaveSession(run);
  ASSERT_TRUE(first);
  // A resend after a lost answer, e.g. with the end second taken later.
  const auto again = store->SaveSession({.StartedAt = 1000, .EndedAt = 1091, .DurationSec = 90});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ID, first->ID);
  // Another start, or another length, is another run.
  EXPECT_NE(store->SaveSession({.StartedAt = 1001, .DurationSec = 90}).value().ID, first->ID);
  EXPECT_NE(store->SaveSession({.StartedAt = 1000, .DurationSec = 91}).value().ID, first->ID);
  // Three rows remain: 1000/90, 1001/90 and 1000/91. The comparison counts as 1 where it holds, so
  // the sum shows that 1000/90 is there once.
  EXPECT_EQ(querySql(path, "SELECT count(*) || '|' || sum(started_at = 1000 AND duration_sec = 90) FROM sessions"),
            "3|1");
}

TEST(Store, ConcurrentInsertsEachReturnTheirOwnRowWhileReadersRun) {
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  auto store = openStore(path);

  constexpr int writers = 8;
  constexpr int perWriter = 40;
  // Both vectors get their full size before a thread starts, and each thread touches only its own
  // slot, so they need no lock. The extra failure slot is for the reader.
  std::vector<std::vector<Session>> saved(writers);
  std::vector<std::string> failures(writers + 1);
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; i < perWriter; ++i) {
        // Starts must differ, or saves would be taken for the same run and share a row. With i
        // below 40, writer 2 uses 2000 to 2039 and never meets writer 3 at 3000.
        auto s = store->SaveSession({.StartedAt = w * 1000 + i, .DurationSec = 1});
        if (!s) failures[w] = s.error();
        if (s) saved[w].push_back(*s);
      }
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < perWriter; ++i) {
      if (auto summary = store->GetSummary(); !summary) failures[writers] = summary.error();
    }
  });
  for (auto& thread : threads) thread.join();

  for (const auto& failure : failures) EXPECT_EQ(failure, "");
  std::set<std::int64_t> ids;
  for (const auto& sessions : saved) {
    for (const Session& s : sessions) {
      ids.insert(s.ID);
      // Looking the start up by ID catches a save that returned the row ID of another thread's
      // insert.
      EXPECT_EQ(querySql(path, "SELECT started_at FROM sessions WHERE id = " + std::to_string(s.ID)),
                std::to_string(s.StartedAt));
    }
  }
  // 8 writers with 40 saves each must give 320 different IDs; a set drops repeats, so a shared ID
  // would lower the count.
  EXPECT_EQ(ids.size(), std::size_t{writers * perWriter});
}

TEST(Store, SetSettingReplacesTheValueOfAnExactKey) {
  TempDir dir;
  auto store = openStore(dir.path("velmo.db"));
  EXPECT_TRUE(store->GetSettings().value().empty());

  ASSERT_TRUE(store->SetSetting("timerAnimation", "false"));
  ASSERT_TRUE(store->SetSetting("timerAnimation", "true"));
  // Keys that differ only in letter case are separate settings, while the repeated timerAnimation
  // keeps just its last value.
  ASSERT_TRUE(store->SetSetting("Background", "1"));
  ASSERT_TRUE(store->SetSetting("background", "2"));

  EXPECT_EQ(store->GetSettings().value(),
            (Settings{{"Background", "1"}, {"background", "2"}, {"timerAnimation", "true"}}));
}

TEST(Store, CallsAfterCloseFailInsteadOfTouchingTheClosedHandle) {
  TempDir dir;
  auto store = openStore(dir.path("velmo.db"));
  // Close ends the database connection but not the Store object, so later calls are still valid
  // and must answer with an error.
  ASSERT_TRUE(store->Close());
  EXPECT_EQ(store->SaveSession({}).error(), "the session store is closed");
  EXPECT_EQ(store->GetSummary().error(), "the session store is closed");
  EXPECT_EQ(store->GetSettings().error(), "the session store is closed");
}

}  // namespace
}  // namespace velmo
