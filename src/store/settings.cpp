/*
 * Stores settings as text rows, one per key, and reads them all back as a map; both directions run
 * inside withDb and return the first SQLite error as text.
 */
#include "store/rows.hpp"
#include "store/statement.hpp"
#include "store/store.hpp"

namespace velmo {

std::expected<void, std::string> Store::SetSetting(const std::string& key, const std::string& value) {
  return withDb([&](sqlite3* db) -> std::expected<void, std::string> {
    // ON CONFLICT relies on key being unique in the table: storing "a" as 1 and then as 2 leaves a
    // single row holding 2.
    auto upsert = Statement::prepare(db,
                                     "INSERT INTO settings (key, value) VALUES (?, ?)\n"
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!upsert) return std::unexpected(upsert.error());
    upsert->bind(1, std::string_view(key)).bind(2, std::string_view(value));
    if (auto done = upsert->step(); !done) return std::unexpected(done.error());
    return {};
  });
}

std::expected<Settings, std::string> Store::GetSettings() {
  return withDb([](sqlite3* db) -> std::expected<Settings, std::string> {
    auto query = Statement::prepare(db, "SELECT key, value FROM settings");
    if (!query) return std::unexpected(query.error());
    Settings settings;
    // The query sets no order; the map sorts by key. A NULL value arrives as empty text.
    auto done = forEachRow(*query, [&](const Statement& row) { settings[row.text(0)] = row.text(1); });
    if (!done) return std::unexpected(done.error());
    return settings;
  });
}

}  // namespace velmo
