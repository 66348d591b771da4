#pragma once

#include <span>
#include <vector>

#include "sync/operation.hpp"

namespace velmo::sync {

// The winner of each session among `ops`, one per uid, in uid order: for
// each session the operation that comes last (comesAfter). Any order and any
// repetition of the same operations gives the same winners.
std::vector<const Operation*> winnersOf(std::span<const Operation* const> ops);

}  // namespace velmo::sync
