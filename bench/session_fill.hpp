#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Fills a Velmo database with many sessions, for the benchmarks.
namespace velmo::bench {

constexpr std::int64_t tenYears = 10LL * 365 * 24 * 3600;

inline void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// How the rows of a filled database were inserted.
enum Order : std::int64_t {
  timeOrder = 0,    // as the app records sessions, in the order they happen
  randomOrder = 1,  // as an import of another tool's history may
};

// Inserts `count` sessions spread evenly at random over the last ten years,
// in one transaction through one prepared statement. With `labels`, each
// session has one of that many labels ("label 1" on) or none, evenly.
inline void fill(const std::string& path, std::int64_t count, Order order, int labels = 0) {
  sqlite3* db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db);
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db,
                           "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label, completed) "
                           "VALUES (?, ?, ?, 0, ?, 0)",
                           -1, &insert, nullptr),
        db);
  std::mt19937_64 random(42);
  const std::int64_t now = std::time(nullptr);
  std::uniform_int_distribution<std::int64_t> start(now - tenYears, now);
  std::uniform_int_distribution<std::int64_t> length(60, 2 * 3600);
  std::uniform_int_distribution<int> labelled(0, labels);
  std::vector<std::int64_t> starts(static_cast<std::size_t>(count));
  for (std::int64_t& startedAt : starts) startedAt = start(random);
  if (order == timeOrder) std::ranges::sort(starts);
  for (const std::int64_t startedAt : starts) {
    const std::int64_t seconds = length(random);
    sqlite3_bind_int64(insert, 1, startedAt);
    sqlite3_bind_int64(insert, 2, startedAt + seconds);
    sqlite3_bind_int64(insert, 3, seconds);
    const int label = labels > 0 ? labelled(random) : 0;
    const std::string text = label > 0 ? "label " + std::to_string(label) : "";
    sqlite3_bind_text(insert, 4, text.c_str(), -1, SQLITE_TRANSIENT);
    check(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

}  // namespace velmo::bench
