#include "store/transaction.hpp"

#include <utility>

#include "store/statement.hpp"

namespace velmo {

std::expected<Transaction, std::string> Transaction::begin(sqlite3* db) {
  if (auto begun = execute(db, "BEGIN IMMEDIATE"); !begun) return std::unexpected(begun.error());
  return Transaction(db);
}

Transaction::Transaction(Transaction&& other) noexcept : db(std::exchange(other.db, nullptr)) {}

Transaction::~Transaction() {
  if (db != nullptr) (void)execute(db, "ROLLBACK");
}

std::expected<void, std::string> Transaction::commit() {
  auto committed = execute(db, "COMMIT");
  // A failed COMMIT leaves the transaction open: the destructor rolls it back.
  if (committed) db = nullptr;
  return committed;
}

}  // namespace velmo
