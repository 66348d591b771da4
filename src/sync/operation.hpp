#pragma once

#include <cstdint>
#include <string>

#include "store/records.hpp"

namespace velmo::sync {

// One change to one session, as the computers exchange it: a put carries
// every field of the session, a delete only its identity.
struct Operation {
  enum class Kind { put, remove };

  Kind kind = Kind::put;
  std::string uid;          // the session's global identity: 32 lowercase hex digits
  std::int64_t clock = 0;   // HybridClock stamp of the change
  std::string device;       // id of the computer that made the change
  Session session;          // the fields of a put; its ID is local and unused

  bool operator==(const Operation&) const = default;
};

// The merge order: for one session the operation that comes last wins. By
// clock, then by device id; two different operations with both equal (a
// copied data directory, nothing else) are ordered by their contents, so
// every computer picks the same winner whatever order they arrive in.
bool comesAfter(const Operation& a, const Operation& b);

}  // namespace velmo::sync
