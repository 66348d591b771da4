#include "sync/operation.hpp"

#include <tuple>

namespace velmo::sync {
namespace {

auto orderKey(const Operation& op) {
  const Session& s = op.session;
  // A delete after a put of the same stamp: removal wins the tie.
  return std::tie(op.clock, op.device, op.kind, s.StartedAt, s.EndedAt, s.DurationSec, s.PlannedSec, s.Label,
                  s.Completed);
}

}  // namespace

bool comesAfter(const Operation& a, const Operation& b) { return orderKey(a) > orderKey(b); }

}  // namespace velmo::sync
