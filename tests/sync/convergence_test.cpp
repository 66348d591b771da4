#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../file_bytes.hpp"
#include "../temp_dir.hpp"
#include "sync/hybrid_clock.hpp"
#include "sync/log_reader.hpp"
#include "sync/merge.hpp"

namespace velmo::sync {
namespace {

using testing::TempDir;

std::string hex(std::mt19937_64& random) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) out += digits[random() % 16];
  return out;
}

// What every replica ends up holding: uid to the fields of a live session.
using Contents = std::map<std::string, Session>;

Contents contentsOf(const std::vector<Operation>& winners) {
  Contents out;
  for (const Operation& op : winners) {
    if (op.kind == Operation::Kind::put) out[op.uid] = op.session;
  }
  return out;
}

// One simulated computer: its winners, its clock running `skewMs` off the
// true time, its own log as its file sync would carry it, and how far it has
// read each other computer's log.
struct Computer {
  std::string device;
  std::int64_t skewMs = 0;
  HybridClock clock;
  Winners winners;
  std::string log;
  std::string generation;
  std::int64_t seq = 0;
  // The last versions of the log, for late deliveries.
  std::vector<std::string> history;

  void keep() {
    history.push_back(log);
    if (history.size() > 4) history.erase(history.begin());
  }
  std::map<std::string, std::pair<std::string, std::uint64_t>> readTo;  // file -> generation, offset

  void write(const Operation& op) {
    log += encodeEntry(++seq, op);
    keep();
  }

  void change(Operation op, std::int64_t trueMs) {
    op.clock = clock.tick(trueMs + skewMs);
    op.device = device;
    mergeOperation(winners, op);
    write(op);
  }

  // Rewrites the log with the operations of its own that still win.
  void compact(std::mt19937_64& random) {
    generation = hex(random);
    log = encodeHeader({device, generation, "computer"});
    for (const auto& [uid, op] : winners) {
      if (op.device == device) log += encodeEntry(++seq, op);
    }
    keep();
  }

  // Reads `content` as another computer's log file `name` in this
  // computer's copy of the folder, where its file sync just put it.
  void receive(const TempDir& folder, const std::string& name, const std::string& content) {
    const std::string path = folder.path(device + "-" + name);
    // A new file each time, as a file sync puts it in place: rewriting one
    // in place makes the file system flush it, which makes the test slow.
    std::filesystem::remove(path);
    testing::writeFile(path, content);
    auto& [gen, offset] = readTo[name];
    auto read = readLog(path, gen, offset);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->skipped, 0) << read->firstProblem;
    if (!read->header) return;
    for (LogEntry& entry : read->entries) {
      clock.observe(entry.op.clock);
      mergeOperation(winners, std::move(entry.op));
    }
    gen = read->header->generation;
    offset = read->resumeAt;
  }
};

// Computers change sessions while their logs reach each other late, out of
// order, more than once and cut off mid-line, and now and then rewrite their
// logs; once every log has arrived whole, they all hold the same sessions:
// the winners among every operation ever made.
TEST(SyncConvergence, RandomChangesDeliveredInAnyOrderConvergeOnTheWinners) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    TempDir folder;
    std::vector<Computer> computers(4);
    for (Computer& c : computers) {
      c.device = hex(random);
      // Clocks minutes apart.
      c.skewMs = static_cast<std::int64_t>(random() % 600'000) - 300'000;
      c.compact(random);
    }
    std::vector<Operation> everything;
    std::int64_t trueMs = 1'700'000'000'000;

    for (int step = 0; step < 1500; ++step) {
      trueMs += static_cast<std::int64_t>(random() % 5000);
      Computer& c = computers[random() % computers.size()];
      std::vector<std::string> live;
      for (const auto& [uid, op] : c.winners) {
        if (op.kind == Operation::Kind::put) live.push_back(uid);
      }
      const auto action = random() % 10;
      if (action < 3 || live.empty()) {
        const std::int64_t start = trueMs / 1000 - static_cast<std::int64_t>(random() % 100'000);
        Operation op{.kind = Operation::Kind::put,
                     .uid = hex(random),
                     .session = {.StartedAt = start, .EndedAt = start + 600, .DurationSec = 600,
                                 .Label = "run " + std::to_string(step)}};
        c.change(op, trueMs);
        everything.push_back(c.winners.at(op.uid));
      } else if (action < 5) {
        Operation op = c.winners.at(live[random() % live.size()]);
        op.session.Label = "edited " + std::to_string(step);
        op.session.DurationSec = static_cast<std::int64_t>(random() % 3600);
        c.change(op, trueMs);
        everything.push_back(c.winners.at(op.uid));
      } else if (action < 6) {
        Operation op{.kind = Operation::Kind::remove, .uid = live[random() % live.size()]};
        c.change(op, trueMs);
        everything.push_back(c.winners.at(op.uid));
      } else if (action < 7) {
        c.compact(random);
      } else {
        // A delivery: some version of another computer's log, the latest or
        // an older one, sometimes with its last line torn.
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
    const Contents reference = contentsOf(winnersOf(everything));
    ASSERT_GT(reference.size(), 50u);
    for (const Computer& c : computers) {
      std::vector<Operation> held;
      for (const auto& entry : c.winners) held.push_back(entry.second);
      EXPECT_EQ(contentsOf(held), reference);
    }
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
