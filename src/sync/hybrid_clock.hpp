#pragma once

#include <cstdint>

namespace velmo::sync {

// A hybrid logical clock: milliseconds of wall time in the high bits and a
// counter in the low 16, so one integer orders every change. A stamp never
// goes backwards on one computer, and it passes every stamp the computer
// has seen, so an edit made after reading another computer's change wins
// over it even when this computer's wall clock runs behind.
class HybridClock {
 public:
  static constexpr int counterBits = 16;
  // Far past any real wall time (the year 70,000), and far enough below the
  // integer's end that adding to a stamp cannot overflow.
  static constexpr std::int64_t maxStamp = std::int64_t{1} << 62;

  static constexpr std::int64_t fromWallMs(std::int64_t wallMs) { return wallMs << counterBits; }
  static constexpr std::int64_t wallMsOf(std::int64_t stamp) { return stamp >> counterBits; }

  // A stamp for a change made now: after every stamp issued or seen.
  std::int64_t tick(std::int64_t wallMs);
  // Takes in a stamp from elsewhere (a merged change, the stored rows);
  // stamps are below maxStamp.
  void observe(std::int64_t stamp);
  std::int64_t last() const { return latest; }

 private:
  std::int64_t latest = 0;
};

}  // namespace velmo::sync
