#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "app/desktop/stopwatch_report.hpp"

namespace velmo {

// The stopwatch as it reads at one moment.
struct StopwatchReading {
  StopwatchState state = StopwatchState::Idle;
  std::int64_t elapsedMs = 0;
  int laps = 0;
  std::string label;
  bool compact = false;
};

// The native copy of the page's stopwatch. It runs on its own clock from the
// last report, so readers never wait for the page and keep ticking while the
// engine throttles a hidden page. Safe to use from any thread.
class StopwatchMirror {
 public:
  using Clock = std::chrono::steady_clock;

  // Keeps `report` unless an equal or newer one of the same page came first
  // (reports of one change may arrive by two ways, in either order). Returns
  // whether it was kept.
  bool take(const StopwatchReport& report, Clock::time_point receivedAt);
  StopwatchReading read(Clock::time_point now) const;
  // Reports of this page are stale from now on: it is gone.
  void forgetPage();

 private:
  mutable std::mutex lock_;
  StopwatchReport last_;
  Clock::time_point runningSince_{};
  std::string forgottenPage_;
};

}  // namespace velmo
