#include "app/coach/idle_watch.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/coach/actions.hpp"
#include "app/language/translation.hpp"
#include "app/port.hpp"

namespace velmo {
namespace {

// Often enough to mark a stretch's start within a few seconds; a quarter of
// the threshold when that is shorter (the test build's short minutes).
std::int64_t pollPeriodMs(std::int64_t thresholdMs) { return std::clamp<std::int64_t>(thresholdMs / 4, 50, 5000); }

template <class SystemClock>
std::int64_t millisecondsOf() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SystemClock::now().time_since_epoch()).count();
}

}  // namespace

IdleWatch::IdleWatch(ShellPort& port, Clock monotonicMs, Clock wallMs)
    : port(port),
      monotonicMs(monotonicMs ? std::move(monotonicMs) : Clock(millisecondsOf<std::chrono::steady_clock>)),
      wallMs(wallMs ? std::move(wallMs) : Clock(millisecondsOf<std::chrono::system_clock>)) {}

IdleWatch::~IdleWatch() {
  poller.request_stop();
  wake.notify_all();
}

bool IdleWatch::available() { return port.idleMs().has_value(); }

void IdleWatch::watch(std::int64_t threshold, std::int64_t stillFocusing, std::int64_t run) {
  std::scoped_lock guard(lock);
  thresholdMs = std::max<std::int64_t>(threshold, 0);
  stillFocusingMs = stillFocusing;
  if (run != runId) stillFocusingSent = false;
  runId = run;
  idleSince.reset();
  // The run starts or resumes now, maybe from a command rather than a key:
  // idle time from before, or from a pause, is not the run's.
  lastInput = monotonicMs();
  if (thresholdMs > 0 && !poller.joinable()) {
    poller = std::jthread([this](std::stop_token stop) { this->run(stop); });
  }
  wake.notify_all();
}

std::optional<IdleStretch> IdleWatch::take() {
  std::scoped_lock guard(lock);
  return std::exchange(finished, std::nullopt);
}

void IdleWatch::poll() {
  auto idle = port.idleMs();
  if (!idle) return;
  std::unique_lock guard(lock);
  if (thresholdMs == 0) return;
  const std::int64_t now = monotonicMs();
  // The last input as this look sees it. After a sleep the desktop's idle
  // time holds the sleep as well: the input an earlier look saw bounds it.
  std::int64_t input = now - *idle;
  if (lastInput) input = std::max(input, *lastInput);
  if (*idle >= thresholdMs) {
    if (!idleSince) idleSince = input;
    if (!stillFocusingSent && stillFocusingMs > 0 && now - *idleSince >= stillFocusingMs) {
      stillFocusingSent = true;
      guard.unlock();
      port.notify({.id = "still-focusing",
                   .title = translated("Still focusing?"),
                   .body = translated("No input for an hour while the stopwatch runs."),
                   .buttons = {{translated("Pause"), actions::kToggle}}});
      guard.lock();
    }
  } else if (idleSince) {
    finished = IdleStretch{wallMs() - (now - *idleSince), input - *idleSince};
    idleSince.reset();
  }
  lastInput = input;
}

void IdleWatch::run(std::stop_token stop) {
  for (;;) {
    {
      std::unique_lock guard(lock);
      // Parked while not watching: no polling at rest.
      wake.wait(guard, stop, [&] { return thresholdMs > 0; });
      if (stop.stop_requested()) return;
      const auto period = std::chrono::milliseconds(pollPeriodMs(thresholdMs));
      wake.wait_for(guard, stop, period, [] { return false; });
      if (stop.stop_requested()) return;
    }
    poll();
  }
}

}  // namespace velmo
