#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "session_fill.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"

namespace {

using velmo::bench::check;
using velmo::bench::fill;
using velmo::bench::Order;
using velmo::bench::randomOrder;
using velmo::bench::timeOrder;

// One filled database per size, order and number of labels, built on first
// use, kept for the run and removed with its folder at exit.
class Databases {
 public:
  velmo::Store& with(std::int64_t sessions, Order order, int labels = 0) {
    auto& store = stores[{sessions, order, labels}];
    if (!store) store = create(sessions, order, labels);
    return *store;
  }

  std::string pathOf(std::int64_t sessions, Order order, int labels = 0) const {
    return folder.path("sessions-" + std::to_string(sessions) + "-" + std::to_string(order) + "-" +
                       std::to_string(labels) + ".db");
  }

 private:
  std::unique_ptr<velmo::Store> create(std::int64_t sessions, Order order, int labels) {
    const std::string path = pathOf(sessions, order, labels);
    auto schema = velmo::Store::Open(path);
    if (!schema) throw std::runtime_error(schema.error());
    (void)(*schema)->Close();
    const auto started = std::chrono::steady_clock::now();
    fill(path, sessions, order, labels);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "filled %lld sessions in %.2f s\n", static_cast<long long>(sessions), took.count());
    auto opened = velmo::Store::Open(path);
    if (!opened) throw std::runtime_error(opened.error());
    return std::move(*opened);
  }

  velmo::testing::TempDir folder;  // declared first, so removed after the stores close
  std::map<std::tuple<std::int64_t, Order, int>, std::unique_ptr<velmo::Store>> stores;
};

Databases& databases() {
  static Databases all;
  return all;
}

// The database of the benchmark's arguments: (sessions, order).
velmo::Store& storeFor(const benchmark::State& state) {
  return databases().with(state.range(0), static_cast<Order>(state.range(1)));
}

// A write by another connection, as a backup tool or the sqlite3 shell may
// make: the store must read its statistics afresh.
void writeFromElsewhere(const benchmark::State& state) {
  sqlite3* db = nullptr;
  const std::string path = databases().pathOf(state.range(0), static_cast<Order>(state.range(1)));
  check(sqlite3_open(path.c_str(), &db), db);
  check(sqlite3_exec(db, "INSERT OR REPLACE INTO settings VALUES ('bench', '1')", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

void GetSummary(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetSummary());
}

void GetContributions365(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetContributions(365));
}

// What opening the statistics screen costs.
void SummaryAndContributions(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetSummary());
    benchmark::DoNotOptimize(store.GetContributions(365));
  }
}

// The same after every call's data changed under the store: its first
// answer after start-up, or after another program wrote.
void SummaryAndContributionsAfterOutsideWrite(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) {
    state.PauseTiming();
    writeFromElsewhere(state);
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.GetSummary());
    benchmark::DoNotOptimize(store.GetContributions(365));
  }
}

// One page of the history screen: the newest 100 sessions, and 100 from the
// middle of the ten years, where a page lands after scrolling back far.
void ListSessionsNewest(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(store.ListSessions(INT64_MIN, INT64_MAX, 100));
}

void ListSessionsMiddle(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  const std::int64_t middle = std::time(nullptr) - velmo::bench::tenYears / 2;
  for (auto _ : state) benchmark::DoNotOptimize(store.ListSessions(INT64_MIN, middle, 100));
}

// The label calls over all time. The filled sessions have no label, so
// recent labels reads every index entry without finding one to stop at:
// its worst case.
void GetLabelTotalsAllTime(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetLabelTotals(INT64_MIN, INT64_MAX));
}

void GetRecentLabels(benchmark::State& state) {
  velmo::Store& store = storeFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetRecentLabels(10));
}

// Twenty labels and sessions without one, about 48,000 sessions each in a million.
constexpr int reportLabels = 20;

// Times each call itself and prints the mean beside its target and their ratio.
template <class Call>
void againstTarget(benchmark::State& state, double targetMs, Call call) {
  double totalMs = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(call());
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }
  state.counters["target_ms"] = targetMs;
  state.counters["ratio"] = totalMs / static_cast<double>(state.iterations()) / targetMs;
}

// The statistics screen's report of a year, with a daily goal to judge the days by.
void ReportOfAYear(benchmark::State& state) {
  velmo::Store& store = databases().with(state.range(0), static_cast<Order>(state.range(1)), reportLabels);
  const std::int64_t now = std::time(nullptr);
  againstTarget(state, 20, [&] { return store.GetReport(now - 365 * 24 * 3600, now, 4 * 3600); });
}

// The first page of the history filtered to one label, as a report's label opens it.
void HistoryOfOneLabel(benchmark::State& state) {
  velmo::Store& store = databases().with(state.range(0), static_cast<Order>(state.range(1)), reportLabels);
  againstTarget(state, 5, [&] { return store.ListSessionsWithLabel("label 7", INT64_MIN, INT64_MAX, 200); });
}

}  // namespace

// Sessions, and the order they were inserted in.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sessions", "random_order"});
  for (std::int64_t order : {timeOrder, randomOrder}) {
    for (std::int64_t sessions : {10'000, 100'000, 1'000'000}) b->Args({sessions, order});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(GetSummary)->Apply(Sizes);
BENCHMARK(GetContributions365)->Apply(Sizes);
BENCHMARK(SummaryAndContributions)->Apply(Sizes);
BENCHMARK(SummaryAndContributionsAfterOutsideWrite)->Apply(Sizes);

// The history at the largest size only, in either insertion order.
void AMillion(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sessions", "random_order"});
  for (std::int64_t order : {timeOrder, randomOrder}) b->Args({1'000'000, order});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ListSessionsNewest)->Apply(AMillion);
BENCHMARK(ListSessionsMiddle)->Apply(AMillion);
BENCHMARK(GetLabelTotalsAllTime)->Apply(AMillion);
BENCHMARK(GetRecentLabels)->Apply(AMillion);
BENCHMARK(ReportOfAYear)->Apply(AMillion);
BENCHMARK(HistoryOfOneLabel)->Apply(AMillion);

BENCHMARK_MAIN();
