#include "store/session_indexes.hpp"

#include "store/statement.hpp"

namespace velmo {
namespace {

constexpr const char* create =
    // The first index, on started_at alone, serves nothing the next one does
    // not, and cost every write and every bulk rebuild its share.
    "DROP INDEX IF EXISTS idx_sessions_started;\n"
    // The statistics read only these two columns, so they scan the index
    // alone, in time order, whatever order rows were inserted in.
    "CREATE INDEX IF NOT EXISTS idx_sessions_started_duration ON sessions(started_at, duration_sec);\n"
    // Added with the history: label totals and recent labels read the index
    // alone. Without it, sessions inserted out of time order cost a random
    // table read each (3 s instead of 0.2 s for all of a million sessions).
    "CREATE INDEX IF NOT EXISTS idx_sessions_started_label ON sessions(started_at, label, duration_sec);\n"
    // Added with reports: the history of one label pages through this.
    "CREATE INDEX IF NOT EXISTS idx_sessions_label_started ON sessions(label, started_at);\n"
    // Added with sync: a session's global identity is unique.
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_sessions_uid ON sessions(uid);\n"
    // What this computer changed since it last wrote to the sync folder.
    "CREATE INDEX IF NOT EXISTS idx_sessions_local_clock ON sessions(clock) WHERE origin = '';";

constexpr const char* drop =
    "DROP INDEX idx_sessions_started_duration;\n"
    "DROP INDEX idx_sessions_started_label;\n"
    "DROP INDEX idx_sessions_label_started;\n"
    "DROP INDEX idx_sessions_uid;\n"
    "DROP INDEX idx_sessions_local_clock;";

}  // namespace

std::expected<void, std::string> createSessionIndexes(sqlite3* db) { return execute(db, create); }

std::expected<void, std::string> dropSessionIndexes(sqlite3* db) { return execute(db, drop); }

}  // namespace velmo
