#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../file_bytes.hpp"
#include "../sqlite_probe.hpp"
#include "../temp_dir.hpp"
#include "operation_pointers.hpp"
#include "store/store.hpp"
#include "sync/hybrid_clock.hpp"
#include "sync/log_reader.hpp"
#include "sync/merge.hpp"
#include "sync/log_line.hpp"

namespace velmo::sync {
namespace {

using testing::TempDir;

std::string hex(std::mt19937_64& random) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) out += digits[random() % 16];
  return out;
}

// What a store or a set of winners holds: uid to the fields of a live
// session, written out so a difference shows.
using Contents = std::map<std::string, std::string>;

std::string fieldsOf(const Session& s) {
  return std::to_string(s.StartedAt) + " " + std::to_string(s.EndedAt) + " " + std::to_string(s.DurationSec) +
         " " + std::to_string(s.PlannedSec) + " " + s.Label + " " + (s.Completed ? "1" : "0");
}

Contents contentsOf(const std::vector<const Operation*>& winners) {
  Contents out;
  for (const Operation* op : winners) {
    if (op->kind == Operation::Kind::put) out[op->uid] = fieldsOf(op->session);
  }
  return out;
}

// One simulated computer: a real store whose clock runs `skewMs` off the
// true time, its own log as its file sync would carry it, and how far it has
// read each other computer's log.
struct Computer {
  std::string device;
  std::int64_t skewMs = 0;
  std::string path;
  std::unique_ptr<Store> store;
  std::string log;
  std::string generation;
  std::int64_t seq = 0;
  std::int64_t published = -1;
  // The last versions of the log, for late deliveries.
  std::vector<std::string> history;
  std::map<std::string, std::pair<std::string, std::uint64_t>> readTo;  // file -> generation, offset

  void open(const TempDir& dir, const std::int64_t& trueMs) {
    path = dir.path(device + ".db");
    store = std::move(*Store::Open(path, [this, &trueMs] { return (trueMs + skewMs) / 1000; }));
  }

  void keep() {
    history.push_back(log);
    if (history.size() > 4) history.erase(history.begin());
  }

  // Writes this computer's changes since the last write, as the sync
  // engine does, and notes them in `everything`.
  void publish(std::vector<Operation>& everything) {
    auto changes = store->LocalChangesSince(published);
    ASSERT_TRUE(changes) << changes.error();
    for (Operation& op : *changes) {
      op.device = device;
      log += encodeEntry(++seq, op);
      published = op.clock;
      everything.push_back(op);
    }
    keep();
  }

  // Rewrites the log with the operations of its own that still win.
  void compact(std::mt19937_64& random) {
    generation = hex(random);
    log = encodeHeader({device, generation, "computer"});
    auto own = store->LocalChangesSince(-1);
    ASSERT_TRUE(own) << own.error();
    for (const Operation& op : *own) log += encodeEntry(++seq, op);
    keep();
  }

  // Reads `content` as another computer's log file `name` in this
  // computer's copy of the folder, where its file sync just put it.
  void receive(const TempDir& folder, const std::string& name, const std::string& content) {
    const std::string file = folder.path(device + "-" + name);
    // A new file each time, as a file sync puts it in place: rewriting one
    // in place makes the file system flush it, which makes the test slow.
    std::filesystem::remove(file);
    testing::writeFile(file, content);
    auto& [gen, offset] = readTo[name];
    auto read = readLog(file, gen, offset);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->skipped, 0) << read->firstProblem;
    if (!read->header) return;
    std::vector<const Operation*> ops;
    for (const LogEntry& entry : read->entries) ops.push_back(&entry.op);
    auto merged = store->MergeOperations(ops, device);
    ASSERT_TRUE(merged) << merged.error();
    gen = read->header->generation;
    offset = read->resumeAt;
  }

  Contents contents() const {
    Contents out;
    const std::string rows = testing::querySql(
        path, "SELECT group_concat(uid || '=' || started_at || ' ' || ended_at || ' ' || duration_sec || ' ' || "
              "planned_sec || ' ' || label || ' ' || completed, '|') FROM (SELECT * FROM sessions ORDER BY uid)");
    std::size_t start = 0;
    while (start < rows.size()) {
      std::size_t end = rows.find('|', start);
      if (end == std::string::npos) end = rows.size();
      const std::string row = rows.substr(start, end - start);
      out[row.substr(0, 32)] = row.substr(33);
      start = end + 1;
    }
    return out;
  }
};

// Computers change sessions in their stores while their logs reach each
// other late, out of order, more than once and cut off mid-line, and now
// and then rewrite their logs; once every log has arrived whole, every
// store holds the same sessions: the winners among every operation written.
TEST(SyncConvergence, RandomChangesDeliveredInAnyOrderConvergeOnTheWinners) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    TempDir folder;
    std::int64_t trueMs = 1'700'000'000'000;
    std::vector<Computer> computers(4);
    for (Computer& c : computers) {
      c.device = hex(random);
      // Clocks minutes apart.
      c.skewMs = static_cast<std::int64_t>(random() % 600'000) - 300'000;
      c.open(folder, trueMs);
      c.compact(random);
    }
    std::vector<Operation> everything;

    for (int step = 0; step < 800; ++step) {
      trueMs += static_cast<std::int64_t>(random() % 5000);
      Computer& c = computers[random() % computers.size()];
      auto live = c.store->AllSessions();
      ASSERT_TRUE(live);
      const auto action = random() % 10;
      if (action < 3 || live->empty()) {
        const std::int64_t start = trueMs / 1000 - static_cast<std::int64_t>(random() % 100'000);
        ASSERT_TRUE(c.store->SaveSession({.StartedAt = start, .EndedAt = start + 600, .DurationSec = 600,
                                          .Label = "run " + std::to_string(step)}));
        c.publish(everything);
      } else if (action < 5) {
        Session edited = (*live)[random() % live->size()];
        edited.Label = "edited " + std::to_string(step);
        edited.DurationSec = 1 + static_cast<std::int64_t>(random() % 3600);
        ASSERT_TRUE(c.store->UpdateSession(edited));
        c.publish(everything);
      } else if (action < 6) {
        ASSERT_TRUE(c.store->DeleteSession((*live)[random() % live->size()].ID));
        c.publish(everything);
      } else if (action < 7) {
        c.compact(random);
      } else {
        // A delivery: one of the last versions of another computer's log,
        // sometimes with its last line torn, sometimes as a conflict copy.
        const Computer& from = computers[random() % computers.size()];
        if (&from == &c) continue;
        std::string content = from.history[random() % from.history.size()];
        if (random() % 3 == 0) content.resize(content.size() - 1 - random() % 40);
        const std::string name = from.device + (random() % 4 == 0 ? ".sync-conflict-1.log" : ".log");
        c.receive(folder, name, content);
      }
    }
    // Everything arrives in the end, in a random order, twice.
    for (int round = 0; round < 2; ++round) {
      for (Computer& c : computers) {
        std::vector<const Computer*> order;
        for (const Computer& from : computers) order.push_back(&from);
        std::ranges::shuffle(order, random);
        for (const Computer* from : order) {
          if (from != &c) c.receive(folder, from->device + ".log", from->log);
        }
      }
    }
    const Contents reference = contentsOf(winnersOf(testing::pointersTo(everything)));
    ASSERT_GT(reference.size(), 30u);
    for (const Computer& c : computers) EXPECT_EQ(c.contents(), reference);
  }
}

// An edit wins over an earlier one made elsewhere, even when this
// computer's clock runs behind, as long as it runs behind by less than the
// time between the two edits, or the earlier edit had already arrived.
TEST(SyncConvergence, ALaterEditWinsOverAClockThatRunsBehindByLess) {
  struct Case {
    std::string name;
    std::int64_t behindMs;
    std::int64_t betweenMs;
    bool seenFirst;
    bool laterWins;
  };
  const std::vector<Case> cases = {
      {"behind by less than the gap", 180'000, 240'000, false, true},
      {"behind by more than the gap, unseen", 300'000, 240'000, false, false},
      {"behind by hours, first edit seen", 7'200'000, 1'000, true, true},
      {"same wall time, first edit seen", 0, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t t = 1'700'000'000'000;
    HybridClock first;
    HybridClock second;
    const Operation earlier{.uid = std::string(32, 'a'), .clock = first.tick(t), .device = std::string(32, 'f')};
    if (c.seenFirst) second.observe(earlier.clock);
    const Operation later{.uid = earlier.uid,
                          .clock = second.tick(t + c.betweenMs - c.behindMs),
                          .device = std::string(32, '0')};
    EXPECT_EQ(comesAfter(later, earlier), c.laterWins);
    EXPECT_NE(comesAfter(earlier, later), comesAfter(later, earlier));
  }
}

TEST(SyncConvergence, TheClockNeverGoesBackwards) {
  HybridClock clock;
  const std::int64_t a = clock.tick(5000);
  const std::int64_t b = clock.tick(4000);  // the wall clock was set back
  clock.observe(HybridClock::fromWallMs(9000));
  const std::int64_t c = clock.tick(6000);
  EXPECT_LT(a, b);
  EXPECT_LT(HybridClock::fromWallMs(9000), c);
  EXPECT_EQ(HybridClock::wallMsOf(c), 9000);
}

}  // namespace
}  // namespace velmo::sync
