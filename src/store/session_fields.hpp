#pragma once

#include <cstdint>
#include <string_view>

#include "store/records.hpp"
#include "store/statement.hpp"

namespace velmo {

// Inserts a session made on this computer, under a new global identity:
// its fields as bindSessionFields() binds them, then its clock.
inline constexpr const char* insertSession =
    "INSERT INTO sessions (started_at, ended_at, duration_sec, planned_sec, label, completed, uid, clock)\n"
    "VALUES (?, ?, ?, ?, ?, ?, lower(hex(randomblob(16))), ?)";

// Binds a session's stored fields, in the order started_at, ended_at,
// duration_sec, planned_sec, label, completed, from parameter `first` on.
inline Statement& bindSessionFields(Statement& statement, int first, const Session& s) {
  return statement.bind(first, s.StartedAt)
      .bind(first + 1, s.EndedAt)
      .bind(first + 2, s.DurationSec)
      .bind(first + 3, s.PlannedSec)
      .bind(first + 4, std::string_view(s.Label))
      .bind(first + 5, std::int64_t{s.Completed ? 1 : 0});
}

}  // namespace velmo
