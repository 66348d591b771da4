#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>

#include "../printers.hpp"
#include "../sqlite_probe.hpp"
#include "../temp_dir.hpp"
#include "operation_pointers.hpp"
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
  EXPECT_EQ(store->MergeOperations(testing::pointersTo({put, put}), self).value(), 1);
  EXPECT_EQ(store->GetSummary().value().TotalSec, 600);
  EXPECT_EQ(store->LocalChangesSince(-1).value(), std::vector<Operation>{});

  Operation older = put;
  older.clock -= 1;
  older.session.Label = "older";
  EXPECT_EQ(store->MergeOperations(testing::pointersTo({older}), self).value(), 0);

  Session mine = store->AllSessions().value().at(0);
  EXPECT_EQ(mine.Label, "theirs");
  mine.Label = "mine";
  ASSERT_TRUE(store->UpdateSession(mine));
  const auto changes = store->LocalChangesSince(-1).value();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_GT(changes[0].clock, farAhead);

  const Operation removal{.kind = Operation::Kind::remove, .uid = uid, .clock = changes[0].clock + 1, .device = other};
  EXPECT_EQ(store->MergeOperations(testing::pointersTo({removal}), self).value(), 1);
  EXPECT_EQ(store->GetSummary().value().Sessions, 0);
  // A put from before the removal, arriving late, does not bring it back.
  EXPECT_EQ(store->MergeOperations(testing::pointersTo({put}), self).value(), 0);
  EXPECT_TRUE(store->AllSessions().value().empty());
}

// A merge of many new sessions sets the indexes aside and builds them again;
// it must leave what merging the same operations a few at a time leaves:
// the same rows, totals and tombstones, every index back and sound, and
// sessions merged later still found by their identity.
TEST(StoreSync, ALargeMergeLeavesWhatASmallOneDoes) {
  TempDir dir;
  const std::string self(32, '1');
  const std::string first(32, '2');
  const std::string second(32, '3');
  std::mt19937_64 random(7);
  auto uidOf = [](int i) {
    std::string uid = std::to_string(i);
    return std::string(32 - uid.size(), 'a') + uid;
  };
  auto putOf = [&](int i, const std::string& device, std::int64_t clock) {
    const std::int64_t start = 1'700'000'000 + (std::int64_t{i} * 7919 + clock) % 10'000'000;
    return Operation{.kind = Operation::Kind::put,
                     .uid = uidOf(i),
                     .clock = clock,
                     .device = device,
                     .session = {.StartedAt = start,
                                 .EndedAt = start + 600,
                                 .DurationSec = 600,
                                 .Label = i % 2 == 0 ? "even" : "odd\tlabel",
                                 .Completed = i % 3 == 0}};
  };
  // Puts from one computer, edits and deletions of some of them from another,
  // in no order, with repeats.
  std::vector<Operation> ops;
  for (int i = 0; i < 12'000; ++i) ops.push_back(putOf(i, first, 1000 + i));
  for (int i = 0; i < 12'000; i += 7) ops.push_back(putOf(i, second, 50'000 + i));
  for (int i = 3; i < 12'000; i += 11) {
    ops.push_back({.kind = Operation::Kind::remove, .uid = uidOf(i), .clock = 90'000 + i, .device = second});
  }
  for (int i = 0; i < 500; ++i) ops.push_back(ops[random() % ops.size()]);
  std::ranges::shuffle(ops, random);
  // Both stores hold a session of their own (compared by the totals alone, as
  // its identity is random) and a tombstone that a late put must not undo.
  const Operation buried{.kind = Operation::Kind::remove, .uid = uidOf(5), .clock = 99'999, .device = second};

  auto fill = [&](const std::string& name, std::size_t batch) {
    const std::string path = dir.path(name);
    auto store = std::move(Store::Open(path).value());
    EXPECT_TRUE(
        store->SaveSession({.StartedAt = 1'600'000'000, .EndedAt = 1'600'000'600, .DurationSec = 600}));
    EXPECT_TRUE(store->MergeOperations(testing::pointersTo({buried}), self));
    for (std::size_t at = 0; at < ops.size(); at += batch) {
      const auto end = ops.begin() + static_cast<std::ptrdiff_t>(std::min(ops.size(), at + batch));
      const std::vector<Operation> part(ops.begin() + static_cast<std::ptrdiff_t>(at), end);
      auto merged = store->MergeOperations(testing::pointersTo(part), self);
      EXPECT_TRUE(merged) << merged.error();
    }
    // Found again by identity: an edit after the merge updates the row.
    EXPECT_EQ(store->MergeOperations(testing::pointersTo({putOf(1, second, 200'000)}), self).value(), 1);
    return std::pair{path, store->GetSummary().value()};
  };
  const auto [large, largeSummary] = fill("large.db", ops.size());
  const auto [small, smallSummary] = fill("small.db", 1000);

  const std::string rows =
      "SELECT group_concat(uid || ' ' || started_at || ' ' || ended_at || ' ' || duration_sec || ' ' || "
      "planned_sec || ' ' || label || ' ' || completed || ' ' || clock || ' ' || origin, '|') "
      "FROM (SELECT * FROM sessions WHERE origin != '' ORDER BY uid)";
  const std::string tombstones =
      "SELECT group_concat(uid || ' ' || clock || ' ' || origin, '|') "
      "FROM (SELECT * FROM tombstones ORDER BY uid)";
  const std::string indexes =
      "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name)";
  EXPECT_EQ(querySql(large, rows), querySql(small, rows));
  EXPECT_EQ(querySql(large, tombstones), querySql(small, tombstones));
  EXPECT_EQ(querySql(large, indexes), querySql(small, indexes));
  EXPECT_EQ(querySql(large, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
            "5");
  EXPECT_EQ(querySql(large, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(largeSummary, smallSummary);
  EXPECT_EQ(querySql(large, "SELECT count(*) FROM sessions WHERE uid = '" + uidOf(5) + "'"), "0");
}

}  // namespace
}  // namespace velmo
