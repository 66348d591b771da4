#include "sync/merge.hpp"

namespace velmo::sync {

bool mergeOperation(Winners& winners, Operation op) {
  auto [at, added] = winners.try_emplace(op.uid);
  if (!added && !comesAfter(op, at->second)) return false;
  at->second = std::move(op);
  return true;
}

std::vector<Operation> winnersOf(std::vector<Operation> ops) {
  Winners winners;
  winners.reserve(ops.size());
  for (Operation& op : ops) mergeOperation(winners, std::move(op));
  std::vector<Operation> out;
  out.reserve(winners.size());
  for (auto& entry : winners) out.push_back(std::move(entry.second));
  return out;
}

}  // namespace velmo::sync
