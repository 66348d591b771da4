#pragma once

#include <expected>
#include <string>

struct sqlite3;

namespace velmo {

// The sessions table's secondary indexes. The migration makes them; a bulk
// write sets them aside and makes them again, since building an index over
// every row at once costs a fraction of keeping it up to date row by row.

// Makes those that are missing (and drops one no longer kept).
std::expected<void, std::string> createSessionIndexes(sqlite3* db);
// Drops them all. Inside a transaction, so that a failure before the commit
// brings them back.
std::expected<void, std::string> dropSessionIndexes(sqlite3* db);

}  // namespace velmo
