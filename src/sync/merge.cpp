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

std::vector<const Operation*> winnersOf(std::span<const Operation* const> ops) {
  // Sorted by uid, each session's operations lie together and its winner is
  // picked in one pass. A million operations are sorted through small keys
  // (the uid's leading bytes, then the whole uid when they tie) rather than
  // hashed or compared as strings all along.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) order.emplace_back(leadingBytes(ops[i]->uid), i);
  std::ranges::sort(order, [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return ops[a.second]->uid < ops[b.second]->uid;
  });
  std::vector<const Operation*> winners;
  winners.reserve(ops.size());
  for (const auto& [key, i] : order) {
    const Operation* op = ops[i];
    if (!winners.empty() && winners.back()->uid == op->uid) {
      if (comesAfter(*op, *winners.back())) winners.back() = op;
    } else {
      winners.push_back(op);
    }
  }
  return winners;
}

}  // namespace velmo::sync
