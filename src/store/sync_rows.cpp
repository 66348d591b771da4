#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "store/rows.hpp"
#include "store/session_fields.hpp"
#include "store/session_indexes.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"
#include "store/transaction.hpp"
#include "sync/merge.hpp"

// Sessions as the computers that sync exchange them: operations out of this
// computer's changes, and other computers' operations merged in.
namespace velmo {
namespace {

using sync::Operation;

// The statements a merge runs for each session, prepared once per batch.
struct MergeStatements {
  Statement findRow;
  Statement findTombstone;
  Statement insertRow;
  Statement updateRow;
  Statement deleteRow;
  Statement bury;
  Statement unbury;

  static std::expected<MergeStatements, std::string> prepare(sqlite3* db) {
    auto find = [db](const char* sql) { return Statement::prepare(db, sql); };
    auto findRow = find(
        "SELECT id, started_at, ended_at, duration_sec, planned_sec, label, completed, clock, origin\n"
        "FROM sessions WHERE uid = ?");
    auto findTombstone = find("SELECT clock, origin FROM tombstones WHERE uid = ?");
    auto insertRow = find(
        "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label, completed, uid, clock, origin)\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto updateRow = find(
        "UPDATE sessions SET started_at = ?, ended_at = ?, duration_sec = ?, planned_sec = ?, label = ?,\n"
        "  completed = ?, clock = ?, origin = ? WHERE id = ?");
    auto deleteRow = find("DELETE FROM sessions WHERE id = ?");
    auto bury = find(
        "INSERT INTO tombstones (uid, clock, origin) VALUES (?, ?, ?)\n"
        "ON CONFLICT (uid) DO UPDATE SET clock = excluded.clock, origin = excluded.origin");
    auto unbury = find("DELETE FROM tombstones WHERE uid = ?");
    for (auto* statement : {&findRow, &findTombstone, &insertRow, &updateRow, &deleteRow, &bury, &unbury}) {
      if (!*statement) return std::unexpected(statement->error());
    }
    return MergeStatements{std::move(*findRow),  std::move(*findTombstone), std::move(*insertRow),
                           std::move(*updateRow), std::move(*deleteRow),    std::move(*bury),
                           std::move(*unbury)};
  }
};

// Runs a write to its end.
std::expected<void, std::string> run(Statement& statement) {
  auto done = statement.step();
  statement.reset();
  if (!done) return std::unexpected(done.error());
  return {};
}

// Below this many new sessions, setting the indexes aside costs more than it saves.
constexpr std::size_t bulkMinimum = 10'000;

// At least as many rows as the table holds: ids only grow.
std::expected<std::size_t, std::string> rowsAtMost(sqlite3* db) {
  auto query = Statement::prepare(db, "SELECT coalesce(max(id), 0) FROM sessions");
  if (!query) return std::unexpected(query.error());
  if (auto row = query->step(); !row) return std::unexpected(row.error());
  return static_cast<std::size_t>(query->int64(0));
}

// Whether the store holds any session row, and any tombstone.
struct Holdings {
  bool sessions = false;
  bool tombstones = false;
};

std::expected<Holdings, std::string> holdingsOf(sqlite3* db) {
  auto query =
      Statement::prepare(db, "SELECT EXISTS (SELECT 1 FROM sessions), EXISTS (SELECT 1 FROM tombstones)");
  if (!query) return std::unexpected(query.error());
  if (auto row = query->step(); !row) return std::unexpected(row.error());
  return Holdings{.sessions = query->int64(0) != 0, .tombstones = query->int64(1) != 0};
}

// Inserts sessions new to this store, in time order, so their ids follow
// their starts as the app's own do. When they are at least as many as the
// rows already stored (a first merge), the indexes are set aside for the
// inserts and built again after, which takes a fraction of the time.
std::expected<void, std::string> insertNew(sqlite3* db, Statement& insertRow,
                                           const std::vector<const Operation*>& added) {
  // Sorted by (start, place in uid order) held beside each other: a million
  // pointers sorted through what they point at cost several times more.
  std::vector<std::pair<std::int64_t, std::size_t>> order;
  order.reserve(added.size());
  for (std::size_t i = 0; i < added.size(); ++i) order.emplace_back(added[i]->session.StartedAt, i);
  std::ranges::sort(order);
  bool bulk = false;
  if (added.size() >= bulkMinimum) {
    auto rows = rowsAtMost(db);
    if (!rows) return std::unexpected(rows.error());
    bulk = added.size() >= *rows;
  }
  if (bulk) {
    if (auto dropped = dropSessionIndexes(db); !dropped) return dropped;
  }
  for (const auto& [start, i] : order) {
    const Operation* op = added[i];
    bindSessionFields(insertRow, 1, op->session)
        .bind(7, std::string_view(op->uid))
        .bind(8, op->clock)
        .bind(9, std::string_view(op->device));
    if (auto done = run(insertRow); !done) return done;
  }
  if (bulk) return createSessionIndexes(db);
  return {};
}

}  // namespace

std::expected<std::int64_t, std::string> Store::MergeOperations(std::span<const Operation* const> ops,
                                                                const std::string& self) {
  return withDb([&](sqlite3* db) { return mergeLocked(db, ops, self); });
}

std::expected<std::int64_t, std::string> Store::mergeLocked(sqlite3* db, std::span<const Operation* const> ops,
                                                            const std::string& self) {
  // Only each session's winner within the batch can change the store. In
  // uid order, the lookups walk the uid index from one end to the other
  // instead of all over it: a merge of many sessions then touches each of
  // its pages about once.
  const std::vector<const Operation*> winners = sync::winnersOf(ops);
  auto transaction = Transaction::begin(db);
  if (!transaction) return std::unexpected(transaction.error());
  auto statements = MergeStatements::prepare(db);
  if (!statements) return std::unexpected(statements.error());
  auto& [findRow, findTombstone, insertRow, updateRow, deleteRow, bury, unbury] = *statements;
  // Nothing to look up in an empty table: a first merge skips a lookup or
  // two per session.
  const auto holds = holdingsOf(db);
  if (!holds) return std::unexpected(holds.error());

  struct Counted {
    std::int64_t startedAt, durationSec;
    int sign;
  };
  std::vector<Counted> counted;
  std::vector<const Operation*> added;
  std::int64_t changed = 0;
  for (const Operation* winner : winners) {
    const Operation& op = *winner;
    // What is stored for the session, as the operation that made it so.
    std::optional<Operation> stored;
    std::int64_t rowId = 0;
    if (holds->sessions) {
      findRow.bind(1, std::string_view(op.uid));
      auto row = findRow.step();
      if (!row) return std::unexpected(row.error());
      if (*row) {
        rowId = findRow.int64(0);
        const std::string origin = findRow.text(8);
        stored = Operation{.kind = Operation::Kind::put,
                           .uid = op.uid,
                           .clock = findRow.int64(7),
                           .device = origin.empty() ? self : origin,
                           .session = {.StartedAt = findRow.int64(1),
                                       .EndedAt = findRow.int64(2),
                                       .DurationSec = findRow.int64(3),
                                       .PlannedSec = findRow.int64(4),
                                       .Label = findRow.text(5),
                                       .Completed = findRow.int64(6) != 0}};
      }
      findRow.reset();
    }
    if (!stored && holds->tombstones) {
      findTombstone.bind(1, std::string_view(op.uid));
      auto buried = findTombstone.step();
      if (!buried) return std::unexpected(buried.error());
      if (*buried) {
        const std::string origin = findTombstone.text(1);
        stored = Operation{.kind = Operation::Kind::remove,
                           .uid = op.uid,
                           .clock = findTombstone.int64(0),
                           .device = origin.empty() ? self : origin,
                           .session = {}};
      }
      findTombstone.reset();
    }
    changeClock.observe(op.clock);
    if (stored && !sync::comesAfter(op, *stored)) continue;

    const bool wasLive = stored && stored->kind == Operation::Kind::put;
    if (wasLive) counted.push_back({stored->session.StartedAt, stored->session.DurationSec, -1});
    if (op.kind == Operation::Kind::put) {
      if (wasLive) {
        bindSessionFields(updateRow, 1, op.session)
            .bind(7, op.clock)
            .bind(8, std::string_view(op.device))
            .bind(9, rowId);
        if (auto done = run(updateRow); !done) return std::unexpected(done.error());
      } else {
        if (stored) {
          unbury.bind(1, std::string_view(op.uid));
          if (auto done = run(unbury); !done) return std::unexpected(done.error());
        }
        added.push_back(winner);
      }
      counted.push_back({op.session.StartedAt, op.session.DurationSec, 1});
    } else {
      if (wasLive) {
        deleteRow.bind(1, rowId);
        if (auto done = run(deleteRow); !done) return std::unexpected(done.error());
      }
      bury.bind(1, std::string_view(op.uid)).bind(2, op.clock).bind(3, std::string_view(op.device));
      if (auto done = run(bury); !done) return std::unexpected(done.error());
    }
    ++changed;
  }
  if (auto inserted = insertNew(db, insertRow, added); !inserted) {
    return std::unexpected(inserted.error());
  }
  if (auto committed = transaction->commit(); !committed) return std::unexpected(committed.error());
  for (const Counted& c : counted) {
    if (c.sign > 0) {
      totals.add(c.startedAt, c.durationSec);
    } else {
      totals.remove(c.startedAt, c.durationSec);
    }
  }
  return changed;
}

std::expected<std::vector<Operation>, std::string> Store::LocalChangesSince(std::int64_t clock) {
  return withDb([&](sqlite3* db) -> std::expected<std::vector<Operation>, std::string> {
    auto query = Statement::prepare(
        db,
        "SELECT uid, clock, started_at, ended_at, duration_sec, planned_sec, label, completed, 1 FROM sessions\n"
        "WHERE origin = '' AND clock > ?1\n"
        "UNION ALL SELECT uid, clock, 0, 0, 0, 0, '', 0, 0 FROM tombstones WHERE origin = '' AND clock > ?1\n"
        "ORDER BY 2");
    if (!query) return std::unexpected(query.error());
    return collectRows(query->bind(1, clock), [](const Statement& row) {
      return Operation{.kind = row.int64(8) != 0 ? Operation::Kind::put : Operation::Kind::remove,
                       .uid = row.text(0),
                       .clock = row.int64(1),
                       .device = {},
                       .session = {.StartedAt = row.int64(2),
                                   .EndedAt = row.int64(3),
                                   .DurationSec = row.int64(4),
                                   .PlannedSec = row.int64(5),
                                   .Label = row.text(6),
                                   .Completed = row.int64(7) != 0}};
    });
  });
}

}  // namespace velmo
