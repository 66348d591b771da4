#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "store/records.hpp"
#include "store/session_fields.hpp"
#include "store/statement.hpp"

namespace velmo {

// Stores sessions under new ids, each run once: the same start second and
// length is the same run, so one already stored answers with its own id and
// is not stored again. Prepared once, so an import reuses it for every row;
// within a transaction, rows it inserted earlier count as stored.
class SessionInsert {
 public:
  struct Inserted {
    std::int64_t id = 0;
    bool added = false;  // false: the run was stored already
  };

  static std::expected<SessionInsert, std::string> prepare(sqlite3* db) {
    auto existing =
        Statement::prepare(db, "SELECT id FROM sessions WHERE started_at = ? AND duration_sec = ? LIMIT 1");
    if (!existing) return std::unexpected(existing.error());
    auto insert = Statement::prepare(db, insertSession);
    if (!insert) return std::unexpected(insert.error());
    return SessionInsert(db, std::move(*existing), std::move(*insert));
  }

  // A run stored now is stamped with `clock`, the change clock's.
  std::expected<Inserted, std::string> insertOnce(const Session& s, std::int64_t clock) {
    existing.reset();
    existing.bind(1, s.StartedAt).bind(2, s.DurationSec);
    auto found = existing.step();
    if (!found) return std::unexpected(found.error());
    if (*found) return Inserted{.id = existing.int64(0), .added = false};
    insert.reset();
    bindSessionFields(insert, 1, s).bind(7, clock);
    if (auto done = insert.step(); !done) return std::unexpected(done.error());
    return Inserted{.id = sqlite3_last_insert_rowid(db), .added = true};
  }

 private:
  SessionInsert(sqlite3* db, Statement existing, Statement insert)
      : db(db), existing(std::move(existing)), insert(std::move(insert)) {}

  sqlite3* db;
  Statement existing;
  Statement insert;
};

}  // namespace velmo
