#pragma once

#include <expected>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "store/statement.hpp"

// Reading a query's rows to its end: one loop for every reader, so each only
// says what a row becomes.
namespace velmo {

// Steps `query` to its end and hands each row to onRow(query).
template <typename OnRow>
std::expected<void, std::string> forEachRow(Statement& query, OnRow onRow) {
  for (;;) {
    auto row = query.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    onRow(std::as_const(query));
  }
}

// Every row of `query`, in its order, each made into a record by mapRow(query).
template <typename MapRow>
auto collectRows(Statement& query, MapRow mapRow)
    -> std::expected<std::vector<std::invoke_result_t<MapRow&, const Statement&>>, std::string> {
  std::vector<std::invoke_result_t<MapRow&, const Statement&>> records;
  auto done = forEachRow(query, [&](const Statement& row) { records.push_back(mapRow(row)); });
  if (!done) return std::unexpected(done.error());
  return records;
}

}  // namespace velmo
