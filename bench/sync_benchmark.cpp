// Sync figures, each beside its reference and the ratio:
// - the first merge of 10 computers' logs of 100,000 sessions each (1M
//   operations) into an empty store, against a JSON import of the same
//   sessions (parse and import, as ImportSessions does);
// - a merge of 10 new operations into that store of 1M sessions;
// - a local save through the bridge with sync on, against off;
// - the bytes written to the folder per saved session.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/files/file_io.hpp"
#include "app/formats/session_json.hpp"
#include "bridge/bridge.hpp"
#include "environment.hpp"
#include "fake_port.hpp"
#include "store/store.hpp"
#include "sync/identity.hpp"
#include "sync/log_folder.hpp"
#include "sync/log_line.hpp"
#include "sync/sync_engine.hpp"
#include "temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using velmo::Session;
using velmo::sync::Operation;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor time of the whole process (the sync thread's included): on a
// machine shared with other work, wall time mostly measures the others.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void row(const char* figure, double measured, const char* unit, double reference, const char* against) {
  std::printf("%-58s %10.3f %-3s  %-34s %10.3f %-3s  ratio %.2f\n", figure, measured, unit, against, reference, unit,
              measured / reference);
}

template <class T>
T value(std::expected<T, std::string> result) {
  if (!result) throw std::runtime_error(result.error());
  return std::move(*result);
}

void value(const std::expected<void, std::string>& result) {
  if (!result) throw std::runtime_error(result.error());
}

std::unique_ptr<velmo::Store> openStore(const std::string& path) { return value(velmo::Store::Open(path)); }

Operation put(std::mt19937_64& random, const std::string& device, std::int64_t i) {
  const std::int64_t start = 1'400'000'000 + i * 97 + static_cast<std::int64_t>(random() % 50);
  return {.kind = Operation::Kind::put,
          .uid = velmo::sync::randomIdentity(),
          .clock = velmo::sync::HybridClock::fromWallMs(start * 1000),
          .device = device,
          .session = {.StartedAt = start, .EndedAt = start + 1500, .DurationSec = 1500,
                      .Label = i % 3 == 0 ? "writing" : "reading"}};
}

}  // namespace

// An optional argument sets the sessions per computer (100,000 unless
// given), for a quicker look under a profiler.
int main(int argc, char** argv) {
  constexpr int computers = 10;
  const std::int64_t perComputer = argc > 1 ? std::stoll(argv[1]) : 100'000;
  velmo::testing::TempDir dir;
  const std::string folder = dir.path("Sync");
  std::filesystem::create_directories(velmo::sync::logDirectory(folder));

  // Ten logs, and the same sessions as one JSON export.
  std::mt19937_64 random(29);
  std::vector<Session> sessions;
  sessions.reserve(computers * perComputer);
  for (int c = 0; c < computers; ++c) {
    const std::string device = velmo::sync::randomIdentity();
    std::string log = velmo::sync::encodeHeader({device, velmo::sync::randomIdentity(), "computer"});
    for (std::int64_t i = 0; i < perComputer; ++i) {
      const Operation op = put(random, device, c * perComputer + i);
      log += velmo::sync::encodeEntry(i + 1, op);
      sessions.push_back(op.session);
    }
    value(velmo::writeNewFile(velmo::sync::logDirectory(folder) + "/" + velmo::sync::ownLogName(device), log));
  }
  value(velmo::writeNewFile(dir.path("export.json"), velmo::writeSessionsJson(sessions)));

  // The reference: a JSON import of the same sessions into an empty store.
  double importSeconds = 0;
  double importCpu = 0;
  {
    auto store = openStore(dir.path("imported.db"));
    const double cpu = cpuSeconds();
    const auto started = Clock::now();
    auto text = velmo::readRegularFile(dir.path("export.json"), std::int64_t{512} * 1024 * 1024);
    if (!text) throw std::runtime_error(text.error().text);
    value(store->ImportSessions(value(velmo::readSessionsJson(*text))));
    importSeconds = secondsSince(started);
    importCpu = cpuSeconds() - cpu;
  }

  std::printf("%-58s %14s  %-34s %14s\n", "figure", "measured", "reference", "");
  auto store = openStore(dir.path("merged.db"));
  velmo::sync::SyncEngine engine(*store, dir.path("sync.json"), [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  const double cpu = cpuSeconds();
  auto started = Clock::now();
  engine.start(folder, "bench");
  engine.syncNow();
  const double mergeSeconds = secondsSince(started);
  const double mergeCpu = cpuSeconds() - cpu;
  if (value(store->GetSummary()).Sessions != computers * perComputer) throw std::runtime_error("sessions missing");
  row(("first merge, 10 computers x " + std::to_string(perComputer) + " sessions, empty store").c_str(),
      mergeSeconds, "s", importSeconds, "JSON import of the same sessions");
  row("  the same in processor time", mergeCpu, "s", importCpu, "JSON import, processor time");
  row("  the same against its target", mergeSeconds, "s", 5.0, "target");

  // Ten new operations from one computer, into the store of a million.
  {
    const std::string device = velmo::sync::randomIdentity();
    std::string log = velmo::sync::encodeHeader({device, velmo::sync::randomIdentity(), "laptop"});
    for (int i = 0; i < 10; ++i) log += velmo::sync::encodeEntry(i + 1, put(random, device, 2'000'000 + i));
    value(velmo::writeNewFile(velmo::sync::logDirectory(folder) + "/" + velmo::sync::ownLogName(device), log));
  }
  started = Clock::now();
  engine.syncNow();
  row(("merge of 10 new operations into " + std::to_string(computers * perComputer) + " sessions").c_str(),
      secondsSince(started) * 1000, "ms", 50, "target");
  engine.stop();

  // A save through the bridge, sync off and then on, into stores alike.
  velmo::testing::ScopedEnv config("XDG_CONFIG_HOME", dir.path("config"));
  velmo::testing::FakePort port;
  port.folderAnswer = dir.path("AppSync");
  std::filesystem::create_directory(dir.path("AppSync"));
  velmo::App app;
  app.startup(port);
  const velmo::Bridge bridge(app);
  // Blocks of saves with sync off and on in turn, so that the load of the
  // machine weighs on both alike; the median block of each.
  constexpr int saves = 200;
  constexpr int blocks = 7;
  std::int64_t next = 1'000'000;
  auto saveBlock = [&] {
    const auto begun = Clock::now();
    for (int i = 0; i < saves; ++i, next += 2000) {
      const std::string args = R"([{"id":0,"startedAt":)" + std::to_string(next) +
                               R"(,"endedAt":0,"durationSec":1500,"plannedSec":0,"label":"deep work","completed":false}])";
      value(bridge.call("SaveSession", args));
    }
    return secondsSince(begun) / saves * 1e6;
  };
  auto median = [](std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
  };
  (void)saveBlock();  // warms the store and the caches
  std::vector<double> off;
  std::vector<double> on;
  for (int block = 0; block < blocks; ++block) {
    off.push_back(saveBlock());
    value(bridge.call("ChooseSyncFolder", "[]"));
    on.push_back(saveBlock());
    value(bridge.call("StopSync", "[]"));
  }
  const double offMicros = median(off);
  const double onMicros = median(on);
  value(bridge.call("ChooseSyncFolder", "[]"));
  app.shutdown();  // writes what is left
  row("local save through the bridge, sync on", onMicros, "us", offMicros, "sync off");

  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(velmo::sync::logDirectory(dir.path("AppSync")))) {
    bytes += entry.file_size();
  }
  // The log holds every session of the store once (those saved while sync
  // was off are written when it is turned on again) and its header.
  const int stored = saves * (1 + 2 * blocks);
  std::printf("%-58s %10.1f B    (%ju bytes for %d sessions, header included)\n", "bytes written per saved session",
              static_cast<double>(bytes) / stored, bytes, stored);
  return 0;
}
