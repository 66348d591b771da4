#include "store/rows.hpp"
#include "store/session_fields.hpp"
#include "store/session_insert.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"
#include "store/transaction.hpp"

// Reading and changing sessions one by one: the history the page pages
// through, its edits, deletions and their undo, and imports.
namespace velmo {
namespace {

// The columns sessionAt() reads, in its order.
const std::string columns = "id, started_at, ended_at, duration_sec, planned_sec, label, completed";

Session sessionAt(const Statement& row) {
  return {.ID = row.int64(0),
          .StartedAt = row.int64(1),
          .EndedAt = row.int64(2),
          .DurationSec = row.int64(3),
          .PlannedSec = row.int64(4),
          .Label = row.text(5),
          .Completed = row.int64(6) != 0};
}

// The one row a statement returns, or the error `none` when it returns none.
// Runs the statement to its end: a write's own transaction commits there.
std::expected<Session, std::string> oneRow(Statement& query, const std::string& none) {
  auto row = query.step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::unexpected(none);
  Session session = sessionAt(query);
  if (auto done = query.step(); !done) return std::unexpected(done.error());
  return session;
}

std::string noSession(std::int64_t id) { return "no session with id " + std::to_string(id); }

}  // namespace

std::expected<std::vector<Session>, std::string> Store::ListSessions(std::int64_t from, std::int64_t to,
                                                                     int limit) {
  return withDb([&](sqlite3* db) { return pageOfSessions(db, from, to, limit, nullptr); });
}

std::expected<std::vector<Session>, std::string> Store::ListSessionsWithLabel(const std::string& label,
                                                                              std::int64_t from, std::int64_t to,
                                                                              int limit) {
  return withDb([&](sqlite3* db) { return pageOfSessions(db, from, to, limit, &label); });
}

std::expected<std::vector<Session>, std::string> Store::pageOfSessions(sqlite3* db, std::int64_t from, std::int64_t to,
                                                                       int limit, const std::string* label) {
  // The inner query finds the start of the limit-th newest row from an index
  // alone (by label, the (label, started_at) one); every row from that second
  // on belongs to the page. Fewer rows than the limit: the page runs down to
  // `from`.
  const std::string ofLabel = label != nullptr ? "label = ?4 AND " : "";
  auto query = Statement::prepare(
      db, "SELECT " + columns + " FROM sessions\nWHERE " + ofLabel +
              "started_at < ?2 AND started_at >= coalesce(\n"
              "  (SELECT started_at FROM sessions WHERE " + ofLabel +
              "started_at >= ?1 AND started_at < ?2\n"
              "   ORDER BY started_at DESC LIMIT 1 OFFSET ?3 - 1), ?1)\n"
              "ORDER BY started_at DESC, id DESC");
  if (!query) return std::unexpected(query.error());
  query->bind(1, from).bind(2, to).bind(3, std::int64_t{limit});
  if (label != nullptr) query->bind(4, std::string_view(*label));
  return collectRows(*query, sessionAt);
}

std::expected<std::vector<Session>, std::string> Store::AllSessions() {
  return withDb([](sqlite3* db) -> std::expected<std::vector<Session>, std::string> {
    auto query = Statement::prepare(db, "SELECT " + columns + " FROM sessions ORDER BY started_at, id");
    if (!query) return std::unexpected(query.error());
    return collectRows(*query, sessionAt);
  });
}

std::expected<Session, std::string> Store::UpdateSession(const Session& s) {
  return withDb([&](sqlite3* db) -> std::expected<Session, std::string> {
    // The old start and duration, to take out of the kept statistics.
    auto old = Statement::prepare(db, "SELECT " + columns + " FROM sessions WHERE id = ?");
    if (!old) return std::unexpected(old.error());
    auto before = oneRow(old->bind(1, s.ID), noSession(s.ID));
    if (!before) return before;
    auto update =
        Statement::prepare(db,
                           "UPDATE sessions SET started_at = ?, ended_at = ?, duration_sec = ?, label = ?,\n"
                           "  clock = ?, origin = '' WHERE id = ? RETURNING " +
                               columns);
    if (!update) return std::unexpected(update.error());
    update->bind(1, s.StartedAt)
        .bind(2, s.EndedAt)
        .bind(3, s.DurationSec)
        .bind(4, std::string_view(s.Label))
        .bind(5, tick())
        .bind(6, s.ID);
    auto after = oneRow(*update, noSession(s.ID));
    if (!after) return after;
    totals.remove(before->StartedAt, before->DurationSec);
    totals.add(after->StartedAt, after->DurationSec);
    return after;
  });
}

std::expected<Session, std::string> Store::DeleteSession(std::int64_t id) {
  return withDb([&](sqlite3* db) -> std::expected<Session, std::string> {
    auto transaction = Transaction::begin(db);
    if (!transaction) return std::unexpected(transaction.error());
    // The tombstone first, while the row still says which session it is.
    auto bury = Statement::prepare(db,
                                   "INSERT INTO tombstones (uid, clock) SELECT uid, ? FROM sessions WHERE id = ?\n"
                                   "ON CONFLICT (uid) DO UPDATE SET clock = excluded.clock, origin = ''");
    if (!bury) return std::unexpected(bury.error());
    if (auto done = bury->bind(1, tick()).bind(2, id).step(); !done) return std::unexpected(done.error());
    auto remove = Statement::prepare(db, "DELETE FROM sessions WHERE id = ? RETURNING " + columns);
    if (!remove) return std::unexpected(remove.error());
    auto removed = oneRow(remove->bind(1, id), noSession(id));
    if (!removed) return removed;
    if (auto committed = transaction->commit(); !committed) return std::unexpected(committed.error());
    totals.remove(removed->StartedAt, removed->DurationSec);
    return removed;
  });
}

std::expected<Session, std::string> Store::RestoreSession(const Session& s) {
  return withDb([&](sqlite3* db) -> std::expected<Session, std::string> {
    // Under a new global identity: the deleted one stays buried everywhere,
    // and this one reaches the other computers as a new session.
    auto insert = Statement::prepare(db, "INSERT INTO sessions (" + columns +
                                             ", uid, clock) VALUES (?, ?, ?, ?, ?, ?, ?, lower(hex(randomblob(16))), ?)\n"
                                             "ON CONFLICT (id) DO NOTHING RETURNING " +
                                             columns);
    if (!insert) return std::unexpected(insert.error());
    bindSessionFields(insert->bind(1, s.ID), 2, s).bind(8, tick());
    auto restored = oneRow(*insert, "a session with id " + std::to_string(s.ID) + " already exists");
    if (restored) totals.add(restored->StartedAt, restored->DurationSec);
    return restored;
  });
}

std::expected<ImportCounts, std::string> Store::ImportSessions(const std::vector<Session>& sessions) {
  return withDb([&](sqlite3* db) -> std::expected<ImportCounts, std::string> {
    auto transaction = Transaction::begin(db);
    if (!transaction) return std::unexpected(transaction.error());
    // Rows inserted earlier in the transaction count as stored: a session
    // given twice is stored once.
    auto insert = SessionInsert::prepare(db);
    if (!insert) return std::unexpected(insert.error());
    const std::int64_t stamp = tick();
    std::vector<const Session*> added;
    for (const Session& s : sessions) {
      auto inserted = insert->insertOnce(s, stamp);
      if (!inserted) return std::unexpected(inserted.error());
      if (inserted->added) added.push_back(&s);
    }
    if (auto committed = transaction->commit(); !committed) return std::unexpected(committed.error());
    for (const Session* s : added) totals.add(s->StartedAt, s->DurationSec);
    return ImportCounts{static_cast<std::int64_t>(added.size()),
                        static_cast<std::int64_t>(sessions.size() - added.size())};
  });
}

}  // namespace velmo
