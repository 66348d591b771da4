#pragma once

#include <vector>

#include "sync/operation.hpp"

namespace velmo::testing {

// Operations as the store's merge takes them, in place: a pointer to each.
// Of a temporary, they last to the end of the statement that made it.
inline std::vector<const sync::Operation*> pointersTo(const std::vector<sync::Operation>& ops) {
  std::vector<const sync::Operation*> pointers;
  for (const sync::Operation& op : ops) pointers.push_back(&op);
  return pointers;
}

}  // namespace velmo::testing
