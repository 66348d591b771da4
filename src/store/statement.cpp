/*
 * Wraps SQLite's prepare, bind, step and column calls, turning result codes into std::expected. A
 * statement is prepared, bound and stepped, and its columns are read while step() reports a row;
 * reset() comes before binding for another run.
 */
#include "store/statement.hpp"

#include <sqlite3.h>

namespace velmo {

std::expected<Statement, std::string> Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    return std::unexpected(sqlite3_errmsg(db));
  }
  return Statement(db, stmt);
}

// The source gives up its handle, so its destructor finalises null, which SQLite ignores.
Statement::Statement(Statement&& other) noexcept : db(other.db), stmt(other.stmt), bindError(other.bindError) {
  other.stmt = nullptr;
}

Statement::~Statement() { sqlite3_finalize(stmt); }

void Statement::noteBind(int rc) {
  // The first failure wins; later binds cannot hide it.
  if (rc != SQLITE_OK && bindError == SQLITE_OK) bindError = rc;
}

Statement& Statement::bind(int index, std::int64_t value) {
  noteBind(sqlite3_bind_int64(stmt, index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // An empty view may carry a null pointer, which SQLite would store as NULL.
  const char* data = value.data() != nullptr ? value.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive this
  // call.
  noteBind(sqlite3_bind_text64(stmt, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

std::expected<bool, std::string> Statement::step() {
  if (bindError != SQLITE_OK) return std::unexpected(sqlite3_errstr(bindError));
  switch (sqlite3_step(stmt)) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      return std::unexpected(sqlite3_errmsg(db));
  }
}

void Statement::reset() {
  // Its return value repeats the last step's error, already reported.
  sqlite3_reset(stmt);
  // Clearing this after binding would lose a failed bind, hence reset first.
  bindError = SQLITE_OK;
}

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt, column); }

std::string Statement::text(int column) const {
  // Text is fetched before its byte count, since fetching may convert the value.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (data == nullptr) return {};
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Stops at the first failing statement; outside a transaction, earlier ones stay applied.
std::expected<void, std::string> execute(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return std::unexpected(error);
  }
  return {};
}

}  // namespace velmo
