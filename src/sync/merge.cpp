#include "sync/merge.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velmo::sync {
namespace {

// The first eight bytes of a uid as a number that orders as the text does.
std::uint64_t leadingBytes(const std::string& uid) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    key = key << 8 | (i < uid.size() ? static_cast<unsigned char>(uid[i]) : 0);
  }
  return key;
}

}  // namespace

std::vector<Operation> winnersOf(std::vector<Operation> ops) {
  // Sorted by uid, each session's operations lie together and its winner is
  // picked in one pass. A million operations are sorted through small keys
  // (the uid's leading bytes, then the whole uid when they tie) rather than
  // moved about whole or hashed.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) order.emplace_back(leadingBytes(ops[i].uid), i);
  std::ranges::sort(order, [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return ops[a.second].uid < ops[b.second].uid;
  });
  std::vector<Operation> winners;
  winners.reserve(ops.size());
  for (const auto& [key, i] : order) {
    Operation& op = ops[i];
    if (!winners.empty() && winners.back().uid == op.uid) {
      if (comesAfter(op, winners.back())) winners.back() = std::move(op);
    } else {
      winners.push_back(std::move(op));
    }
  }
  return winners;
}

}  // namespace velmo::sync
