/*
 * Keeps the latest accepted report under one mutex and extrapolates the elapsed time from it, so a
 * read needs no fresh report.
 */
#include "app/desktop/stopwatch_mirror.hpp"

namespace velmo {

bool StopwatchMirror::take(const StopwatchReport& report, Clock::time_point receivedAt) {
  std::scoped_lock guard(lock_);
  if (report.pageId == forgottenPage_) return false;
  if (report.pageId == last_.pageId && report.seq <= last_.seq) return false;
  last_ = report;
  // Back-dates the start of the stretch: accumulatedMs 60000 and runningForMs 5000, read 2000 ms
  // after receipt, give 60000 + 7000 = 67000.
  runningSince_ = receivedAt - std::chrono::milliseconds(report.runningForMs);
  return true;
}

StopwatchReading StopwatchMirror::read(Clock::time_point now) const {
  std::scoped_lock guard(lock_);
  std::int64_t elapsed = last_.accumulatedMs;
  if (last_.state == StopwatchState::Running && now > runningSince_) {
    elapsed += std::chrono::duration_cast<std::chrono::milliseconds>(now - runningSince_).count();
  }
  return {last_.state, elapsed, last_.laps, last_.label, last_.compact};
}

void StopwatchMirror::forgetPage() {
  std::scoped_lock guard(lock_);
  forgottenPage_ = last_.pageId;
}

}  // namespace velmo
