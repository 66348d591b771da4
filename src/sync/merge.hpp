#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "sync/operation.hpp"

namespace velmo::sync {

// The winning operation of each session seen so far, by uid.
using Winners = std::unordered_map<std::string, Operation>;

// Takes `op` in when it comes after the session's winner so far; true when
// it did. Any order and any repetition of the same operations leaves the
// same winners.
bool mergeOperation(Winners& winners, Operation op);

// The winner of each session among `ops`, one per uid, in no set order.
std::vector<Operation> winnersOf(std::vector<Operation> ops);

}  // namespace velmo::sync
