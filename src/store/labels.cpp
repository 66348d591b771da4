/*
 * Answers two questions about session labels straight from the database: the time and count per
 * label within a period, and the labels used last. Both skip sessions with an empty label and
 * return a failed prepare or step as its error text.
 */
#include <unordered_set>

#include "store/rows.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"

namespace velmo {

std::expected<std::vector<LabelTotal>, std::string> Store::GetLabelTotals(std::int64_t from,
                                                                          std::int64_t to) {
  return withDb([&](sqlite3* db) -> std::expected<std::vector<LabelTotal>, std::string> {
    // The period is half-open, so adjoining periods never count a session twice; labels with equal
    // seconds come in label order.
    auto query = Statement::prepare(db,
                                    "SELECT label, SUM(duration_sec) AS seconds, COUNT(*) FROM sessions\n"
                                    "WHERE label <> '' AND started_at >= ? AND started_at < ?\n"
                                    "GROUP BY label ORDER BY seconds DESC, label");
    if (!query) return std::unexpected(query.error());
    return collectRows(query->bind(1, from).bind(2, to), [](const Statement& row) {
      return LabelTotal{row.text(0), row.int64(1), row.int64(2)};
    });
  });
}

std::expected<std::vector<std::string>, std::string> Store::GetRecentLabels(int limit) {
  return withDb([&](sqlite3* db) -> std::expected<std::vector<std::string>, std::string> {
    // Newest first from the index, stopping once enough labels are found:
    // the recent sessions are usually all it reads.
    auto query =
        Statement::prepare(db, "SELECT label FROM sessions WHERE label <> '' ORDER BY started_at DESC");
    if (!query) return std::unexpected(query.error());
    std::vector<std::string> labels;
    std::unordered_set<std::string> seen;
    // A limit of 0 returns an empty list without reading a row.
    while (labels.size() < static_cast<std::size_t>(limit)) {
      auto row = query->step();
      if (!row) return std::unexpected(row.error());
      if (!*row) break;
      std::string label = query->text(0);
      // Rows A, B, A, C with a limit of 3 give A, B, C after four steps. The set takes a copy, so
      // moving `label` afterwards leaves it intact.
      if (seen.insert(label).second) labels.push_back(std::move(label));
    }
    return labels;
  });
}

}  // namespace velmo
