#include "sync/hybrid_clock.hpp"

#include <algorithm>

namespace velmo::sync {

std::int64_t HybridClock::tick(std::int64_t wallMs) {
  // A counter that runs over carries into the milliseconds: still increasing.
  latest = std::max(fromWallMs(std::max<std::int64_t>(wallMs, 0)), latest + 1);
  return latest;
}

void HybridClock::observe(std::int64_t stamp) { latest = std::max(latest, stamp); }

}  // namespace velmo::sync
