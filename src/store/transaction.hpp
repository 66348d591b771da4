#pragma once

#include <expected>
#include <string>

struct sqlite3;

namespace velmo {

// A write transaction, rolled back when it goes out of scope uncommitted, so
// every early return of a multi-statement write leaves nothing behind.
class Transaction {
 public:
  // BEGIN IMMEDIATE: takes the write lock at once, waiting out the busy timeout.
  static std::expected<Transaction, std::string> begin(sqlite3* db);

  Transaction(Transaction&& other) noexcept;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  std::expected<void, std::string> commit();

 private:
  explicit Transaction(sqlite3* db) : db(db) {}

  sqlite3* db;  // null once committed or moved from
};

}  // namespace velmo
