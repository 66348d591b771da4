#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmo {

// One prepared SQLite statement, finalised when it goes out of scope.
// A failed bind is remembered and reported by the next step(), so callers
// bind without checking each parameter.
class Statement {
 public:
  static std::expected<Statement, std::string> prepare(sqlite3* db, std::string_view sql);

  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  // Parameters count from 1, as in SQL.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view value);

  // True while a row is available; false when the statement is done.
  std::expected<bool, std::string> step();
  // Makes the statement ready to run again; bindings are kept until rebound.
  void reset();

  // Columns count from 0.
  std::int64_t int64(int column) const;
  std::string text(int column) const;

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db(db), stmt(stmt) {}
  void noteBind(int rc);

  sqlite3* db;
  sqlite3_stmt* stmt;
  int bindError = 0;
};

// Runs one or more statements without results.
std::expected<void, std::string> execute(sqlite3* db, const char* sql);

}  // namespace velmo
