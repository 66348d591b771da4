#include "store/session_fields.hpp"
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

std::expected<std::vector<Session>, std::string> allRows(Statement& query) {
  std::vector<Session> sessions;
  for (;;) {
    auto row = query.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return sessions;
    sessions.push_back(sessionAt(query));
  }
}

// The one row a statement returns, or "no session with id N". Runs the
// statement to its end: a write's own transaction commits there.
std::expected<Session, std::string> oneRow(Statement& query, std::int64_t id) {
  auto row = query.step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::unexpected("no session with id " + std::to_string(id));
  Session session = sessionAt(query);
  if (auto done = query.step(); !done) return std::unexpected(done.error());
  return session;
}

}  // namespace

std::expected<std::vector<Session>, std::string> Store::ListSessions(std::int64_t from, std::int64_t to,
                                                                     int limit) {
  std::scoped_lock guard(lock);
  return pageOfSessions(from, to, limit, nullptr);
}

std::expected<std::vector<Session>, std::string> Store::ListSessionsWithLabel(const std::string& label,
                                                                              std::int64_t from, std::int64_t to,
                                                                              int limit) {
  std::scoped_lock guard(lock);
  return pageOfSessions(from, to, limit, &label);
}

std::expected<std::vector<Session>, std::string> Store::pageOfSessions(std::int64_t from, std::int64_t to, int limit,
                                                                       const std::string* label) {
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  // The inner query finds the start of the limit-th newest row from an index
  // alone (by label, the (label, started_at) one); every row from that second
  // on belongs to the page. Fewer rows than the limit: the page runs down to
  // `from`.
  const std::string ofLabel = label != nullptr ? "label = ?4 AND " : "";
  auto query = Statement::prepare(
      *db, "SELECT " + columns + " FROM sessions\nWHERE " + ofLabel +
               "started_at < ?2 AND started_at >= coalesce(\n"
               "  (SELECT started_at FROM sessions WHERE " + ofLabel +
               "started_at >= ?1 AND started_at < ?2\n"
               "   ORDER BY started_at DESC LIMIT 1 OFFSET ?3 - 1), ?1)\n"
               "ORDER BY started_at DESC, id DESC");
  if (!query) return std::unexpected(query.error());
  query->bind(1, from).bind(2, to).bind(3, std::int64_t{limit});
  if (label != nullptr) query->bind(4, std::string_view(*label));
  return allRows(*query);
}

std::expected<std::vector<Session>, std::string> Store::AllSessions() {
  std::scoped_lock guard(lock);
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto query = Statement::prepare(*db, "SELECT " + columns + " FROM sessions ORDER BY started_at, id");
  if (!query) return std::unexpected(query.error());
  return allRows(*query);
}

std::expected<Session, std::string> Store::UpdateSession(const Session& s) {
  std::scoped_lock guard(lock);
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  // The old start and duration, to take out of the kept statistics.
  auto old = Statement::prepare(*db, "SELECT " + columns + " FROM sessions WHERE id = ?");
  if (!old) return std::unexpected(old.error());
  old->bind(1, s.ID);
  auto before = oneRow(*old, s.ID);
  if (!before) return before;
  auto update =
      Statement::prepare(*db,
                         "UPDATE sessions SET started_at = ?, ended_at = ?, duration_sec = ?, label = ?\n"
                         "WHERE id = ? RETURNING " +
                             columns);
  if (!update) return std::unexpected(update.error());
  update->bind(1, s.StartedAt)
      .bind(2, s.EndedAt)
      .bind(3, s.DurationSec)
      .bind(4, std::string_view(s.Label))
      .bind(5, s.ID);
  auto after = oneRow(*update, s.ID);
  if (!after) return after;
  totals.remove(before->StartedAt, before->DurationSec);
  totals.add(after->StartedAt, after->DurationSec);
  return after;
}

std::expected<Session, std::string> Store::DeleteSession(std::int64_t id) {
  std::scoped_lock guard(lock);
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto remove = Statement::prepare(*db, "DELETE FROM sessions WHERE id = ? RETURNING " + columns);
  if (!remove) return std::unexpected(remove.error());
  remove->bind(1, id);
  auto removed = oneRow(*remove, id);
  if (!removed) return removed;
  totals.remove(removed->StartedAt, removed->DurationSec);
  return removed;
}

std::expected<Session, std::string> Store::RestoreSession(const Session& s) {
  std::scoped_lock guard(lock);
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto insert = Statement::prepare(*db, "INSERT INTO sessions (" + columns +
                                            ") VALUES (?, ?, ?, ?, ?, ?, ?)\n"
                                            "ON CONFLICT (id) DO NOTHING RETURNING " +
                                            columns);
  if (!insert) return std::unexpected(insert.error());
  bindSessionFields(insert->bind(1, s.ID), 2, s);
  auto row = insert->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::unexpected("a session with id " + std::to_string(s.ID) + " already exists");
  const Session restored = sessionAt(*insert);
  if (auto done = insert->step(); !done) return std::unexpected(done.error());
  totals.add(restored.StartedAt, restored.DurationSec);
  return restored;
}

std::expected<ImportCounts, std::string> Store::ImportSessions(const std::vector<Session>& sessions) {
  std::scoped_lock guard(lock);
  auto db = handle();
  if (!db) return std::unexpected(db.error());
  auto transaction = Transaction::begin(*db);
  if (!transaction) return std::unexpected(transaction.error());
  // Rows inserted earlier in the transaction are found too: a session given
  // twice is stored once.
  auto existing =
      Statement::prepare(*db, "SELECT 1 FROM sessions WHERE started_at = ? AND duration_sec = ? LIMIT 1");
  if (!existing) return std::unexpected(existing.error());
  auto insert = Statement::prepare(
      *db,
      "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label, completed)\n"
      "VALUES (?, ?, ?, ?, ?, ?)");
  if (!insert) return std::unexpected(insert.error());

  std::vector<const Session*> added;
  for (const Session& s : sessions) {
    existing->reset();
    existing->bind(1, s.StartedAt).bind(2, s.DurationSec);
    auto found = existing->step();
    if (!found) return std::unexpected(found.error());
    if (*found) continue;
    insert->reset();
    bindSessionFields(*insert, 1, s);
    if (auto done = insert->step(); !done) return std::unexpected(done.error());
    added.push_back(&s);
  }
  if (auto committed = transaction->commit(); !committed) return std::unexpected(committed.error());
  for (const Session* s : added) totals.add(s->StartedAt, s->DurationSec);
  return ImportCounts{static_cast<std::int64_t>(added.size()),
                      static_cast<std::int64_t>(sessions.size() - added.size())};
}

}  // namespace velmo
