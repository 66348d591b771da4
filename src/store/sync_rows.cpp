#include <algorithm>
#include <optional>

#include "store/rows.hpp"
#include "store/session_fields.hpp"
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

}  // namespace

std::expected<std::int64_t, std::string> Store::MergeOperations(std::vector<Operation> ops, const std::string& self) {
  return withDb([&](sqlite3* db) { return mergeLocked(db, std::move(ops), self); });
}

std::expected<std::int64_t, std::string> Store::mergeLocked(sqlite3* db, std::vector<Operation> ops,
                                                            const std::string& self) {
  // Only each session's winner within the batch can change the store. In
  // uid order, the lookups and inserts walk the uid index from one end to
  // the other instead of all over it: a first merge of a million sessions
  // then touches each of its pages about once.
  std::vector<Operation> winners = sync::winnersOf(std::move(ops));
  std::ranges::sort(winners, {}, &Operation::uid);
  auto transaction = Transaction::begin(db);
  if (!transaction) return std::unexpected(transaction.error());
  auto statements = MergeStatements::prepare(db);
  if (!statements) return std::unexpected(statements.error());
  auto& [findRow, findTombstone, insertRow, updateRow, deleteRow, bury, unbury] = *statements;

  struct Counted {
    std::int64_t startedAt, durationSec;
    int sign;
  };
  std::vector<Counted> counted;
  std::int64_t changed = 0;
  for (const Operation& op : winners) {
    // What is stored for the session, as the operation that made it so.
    std::optional<Operation> stored;
    std::int64_t rowId = 0;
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
    if (!stored) {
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
      Statement& write = wasLive ? updateRow : insertRow;
      bindSessionFields(write, 1, op.session);
      if (wasLive) {
        write.bind(7, op.clock).bind(8, std::string_view(op.device)).bind(9, rowId);
      } else {
        write.bind(7, std::string_view(op.uid)).bind(8, op.clock).bind(9, std::string_view(op.device));
      }
      if (auto done = run(write); !done) return std::unexpected(done.error());
      if (stored && !wasLive) {
        unbury.bind(1, std::string_view(op.uid));
        if (auto done = run(unbury); !done) return std::unexpected(done.error());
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
