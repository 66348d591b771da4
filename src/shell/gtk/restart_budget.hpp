#pragma once

#include <chrono>
#include <deque>

namespace velmo::gtk {

// At most `limit` restarts in any `window` of time: a page that crashes its
// web process at every load must not spin for ever.
class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;

  RestartBudget(std::size_t limit, Clock::duration window) : limit_(limit), window_(window) {}

  // Takes one restart at `now` when the budget has one left.
  bool take(Clock::time_point now) {
    while (!recent_.empty() && now - recent_.front() >= window_) recent_.pop_front();
    if (recent_.size() >= limit_) return false;
    recent_.push_back(now);
    return true;
  }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::deque<Clock::time_point> recent_;
};

}  // namespace velmo::gtk
