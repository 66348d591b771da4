#include <gtest/gtest.h>

#include <sqlite3.h>

#include <set>

#include "../printers.hpp"
#include "../sqlite_probe.hpp"
#include "../temp_dir.hpp"
#include "store/store.hpp"
#include "sync/log_line.hpp"

namespace velmo {
namespace {

using sync::Operation;
using testing::querySql;
using testing::TempDir;

TEST(StoreSync, MigrationGivesEveryExistingSessionItsOwnIdentityAndKeepsItsId) {
  TempDir dir;
  const std::string path = dir.path("velmo.db");
  {
    // A database as versions before sync left it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE sessions (id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL,"
                           " ended_at INTEGER NOT NULL, duration_sec INTEGER NOT NULL, planned_sec INTEGER NOT NULL,"
                           " label TEXT NOT NULL DEFAULT '', completed INTEGER NOT NULL DEFAULT 0);"
                           "INSERT INTO sessions VALUES (4, 100, 200, 100, 0, 'a', 0), (9, 300, 400, 100, 0, 'b', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::vector<Operation> first;
  {
    auto store = std::move(Store::Open(path).value());
    auto all = store->LocalChangesSince(-1);
    ASSERT_TRUE(all) << all.error();
    first = *all;
  }
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(sync::isIdentity(first[0].uid));
  EXPECT_TRUE(sync::isIdentity(first[1].uid));
  EXPECT_NE(first[0].uid, first[1].uid);
  EXPECT_EQ(querySql(path, "SELECT group_concat(id) FROM sessions"), "4,9");

  // A second start keeps them.
  auto again = std::move(Store::Open(path).value());
  EXPECT_EQ(again->LocalChangesSince(-1).value(), first);
}

// Every local change is an operation after the ones before it: saves,
// imports and restores under new identities, edits under their own, and a
// deletion as a removal that stays when the session is gone.
TEST(StoreSync, LocalChangesComeOutInClockOrderWithDeletionsKept) {
  TempDir dir;
  auto store = std::move(Store::Open(dir.path("velmo.db")).value());
  const Session saved = store->SaveSession({.StartedAt = 100, .EndedAt = 700, .DurationSec = 600}).value();
  ASSERT_TRUE(store->ImportSessions({{.StartedAt = 1000, .EndedAt = 1600, .DurationSec = 600}}));
  Session edited = saved;
  edited.Label = "edited";
  ASSERT_TRUE(store->UpdateSession(edited));
  const Session deleted = store->DeleteSession(saved.ID).value();
  ASSERT_TRUE(store->RestoreSession(deleted));

  auto changes = store->LocalChangesSince(-1);
  ASSERT_TRUE(changes) << changes.error();
  ASSERT_EQ(changes->size(), 3u);  // the import, the removal, the restored session
  const auto& [imported, removed, restored] = std::tie((*changes)[0], (*changes)[1], (*changes)[2]);
  EXPECT_EQ(imported.session.StartedAt, 1000);
  EXPECT_EQ(removed.kind, Operation::Kind::remove);
  EXPECT_EQ(restored.kind, Operation::Kind::put);
  EXPECT_EQ(restored.session.Label, "edited");
  EXPECT_NE(restored.uid, removed.uid);
  EXPECT_LT(imported.clock, removed.clock);
  EXPECT_LT(removed.clock, restored.clock);

  auto later = store->LocalChangesSince(removed.clock);
  ASSERT_TRUE(later);
  EXPECT_EQ(*later, std::vector<Operation>{restored});
}

// Merged sessions count like local ones; an operation older than what is
// stored changes nothing; and an edit made here after a merge wins over
// the merged change even though the other computer's clock is far ahead.
TEST(StoreSync, MergedSessionsCountEverywhereAndLaterLocalEditsWin) {
  TempDir dir;
  auto store = std::move(Store::Open(dir.path("velmo.db")).value());
  const std::string self(32, '1');
  const std::string other(32, '2');
  const std::string uid(32, 'a');
  const std::int64_t farAhead = sync::HybridClock::fromWallMs(std::int64_t{4'000'000'000'000});
  const Operation put{.kind = Operation::Kind::put,
                      .uid = uid,
                      .clock = farAhead,
                      .device = other,
                      .session = {.StartedAt = 100, .EndedAt = 700, .DurationSec = 600, .Label = "theirs"}};
  EXPECT_EQ(store->MergeOperations({put, put}, self).value(), 1);
  EXPECT_EQ(store->GetSummary().value().TotalSec, 600);
  EXPECT_EQ(store->LocalChangesSince(-1).value(), std::vector<Operation>{});

  Operation older = put;
  older.clock -= 1;
  older.session.Label = "older";
  EXPECT_EQ(store->MergeOperations({older}, self).value(), 0);

  Session mine = store->AllSessions().value().at(0);
  EXPECT_EQ(mine.Label, "theirs");
  mine.Label = "mine";
  ASSERT_TRUE(store->UpdateSession(mine));
  const auto changes = store->LocalChangesSince(-1).value();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_GT(changes[0].clock, farAhead);

  const Operation removal{.kind = Operation::Kind::remove, .uid = uid, .clock = changes[0].clock + 1, .device = other};
  EXPECT_EQ(store->MergeOperations({removal}, self).value(), 1);
  EXPECT_EQ(store->GetSummary().value().Sessions, 0);
  // A put from before the removal, arriving late, does not bring it back.
  EXPECT_EQ(store->MergeOperations({put}, self).value(), 0);
  EXPECT_TRUE(store->AllSessions().value().empty());
}

}  // namespace
}  // namespace velmo
