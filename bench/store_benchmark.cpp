#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/store.hpp"
#include "temp_dir.hpp"

namespace {

constexpr std::int64_t tenYears = 10LL * 365 * 24 * 3600;

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// Inserts `count` sessions spread evenly at random over the last ten years,
// in one transaction through one prepared statement. Starts are sorted, as
// the app records sessions in the order they happen.
void fill(const std::string& path, std::int64_t count) {
  sqlite3* db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db);
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db,
                           "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label, completed) "
                           "VALUES (?, ?, ?, 0, '', 0)",
                           -1, &insert, nullptr),
        db);
  std::mt19937_64 random(42);
  const std::int64_t now = std::time(nullptr);
  std::uniform_int_distribution<std::int64_t> start(now - tenYears, now);
  std::uniform_int_distribution<std::int64_t> length(60, 2 * 3600);
  std::vector<std::int64_t> starts(static_cast<std::size_t>(count));
  for (std::int64_t& startedAt : starts) startedAt = start(random);
  std::ranges::sort(starts);
  for (const std::int64_t startedAt : starts) {
    const std::int64_t seconds = length(random);
    sqlite3_bind_int64(insert, 1, startedAt);
    sqlite3_bind_int64(insert, 2, startedAt + seconds);
    sqlite3_bind_int64(insert, 3, seconds);
    check(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

// One filled database per size, built on first use, kept for the run and
// removed with its folder at exit.
class Databases {
 public:
  velmo::Store& with(std::int64_t sessions) {
    auto& store = stores[sessions];
    if (!store) store = create(sessions);
    return *store;
  }

 private:
  std::unique_ptr<velmo::Store> create(std::int64_t sessions) {
    const std::string path = folder.path("sessions-" + std::to_string(sessions) + ".db");
    auto schema = velmo::Store::Open(path);
    if (!schema) throw std::runtime_error(schema.error());
    (void)(*schema)->Close();
    const auto started = std::chrono::steady_clock::now();
    fill(path, sessions);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "filled %lld sessions in %.2f s\n", static_cast<long long>(sessions), took.count());
    auto opened = velmo::Store::Open(path);
    if (!opened) throw std::runtime_error(opened.error());
    return std::move(*opened);
  }

  velmo::testing::TempDir folder;  // declared first, so removed after the stores close
  std::map<std::int64_t, std::unique_ptr<velmo::Store>> stores;
};

velmo::Store& storeWith(std::int64_t sessions) {
  static Databases databases;
  return databases.with(sessions);
}

void GetSummary(benchmark::State& state) {
  velmo::Store& store = storeWith(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(store.GetSummary());
}

void GetContributions365(benchmark::State& state) {
  velmo::Store& store = storeWith(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(store.GetContributions(365));
}

// What opening the statistics screen costs.
void SummaryAndContributions(benchmark::State& state) {
  velmo::Store& store = storeWith(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetSummary());
    benchmark::DoNotOptimize(store.GetContributions(365));
  }
}

}  // namespace

BENCHMARK(GetSummary)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(GetContributions365)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SummaryAndContributions)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
