#pragma once

#include <expected>
#include <optional>
#include <string>

// Whole database files, each handled through a connection of its own, so
// the store's connection and its lock are never held up by them.
namespace velmo {

// What is wrong with the database file at `path`: SQLite's words for a file
// that is not a database or is damaged, or the first finding of PRAGMA
// quick_check. nullopt when it is sound. An error when it could not be
// checked at all (unreadable, locked), which says nothing of its contents.
std::expected<std::optional<std::string>, std::string> findDamage(const std::string& path);

// A consistent copy of the database at `from`, taken with VACUUM INTO while
// others may read and write it, as the new file `to`, flushed to disk.
std::expected<void, std::string> copyDatabase(const std::string& from, const std::string& to);

}  // namespace velmo
