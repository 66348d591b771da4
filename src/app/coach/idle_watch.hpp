#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace velmo {

class ShellPort;

// A stretch without input while the stopwatch ran: when it began (Unix
// milliseconds) and how long it lasted on the monotonic clock, which stands
// still while the machine sleeps, so a sleep is never also idle time.
struct IdleStretch {
  std::int64_t StartedAt = 0;
  std::int64_t LengthMs = 0;

  bool operator==(const IdleStretch&) const = default;
};

// Polls the desktop's idle time on a thread of its own while the page says
// the stopwatch runs, remembers where an idle stretch began and hands it over
// once input came back. After `stillFocusingMs` idle in one run it sends one
// "Still focusing?" notification. Nothing runs while it is not watching.
class IdleWatch {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds

  // The clocks default to the system's: steady (monotonic) and wall.
  explicit IdleWatch(ShellPort& port, Clock monotonicMs = {}, Clock wallMs = {});
  ~IdleWatch();
  IdleWatch(const IdleWatch&) = delete;
  IdleWatch& operator=(const IdleWatch&) = delete;

  // Whether idle time can be read here at all.
  bool available();
  // Watches with this threshold (0: stops). A new run id re-arms the one
  // "Still focusing?" notification; the same id (a resume) does not.
  void watch(std::int64_t thresholdMs, std::int64_t stillFocusingMs, std::int64_t runId);
  // The stretch that ended since the last call, if any.
  std::optional<IdleStretch> take();
  // One look at the desktop's idle time; the thread calls it, tests too.
  void poll();

 private:
  void run(std::stop_token stop);

  ShellPort& port;
  Clock monotonicMs;
  Clock wallMs;

  std::mutex lock;  // guards everything below
  std::condition_variable_any wake;
  std::int64_t thresholdMs = 0;
  std::int64_t stillFocusingMs = 0;
  std::int64_t runId = 0;
  bool stillFocusingSent = false;
  std::optional<std::int64_t> lastInput;  // monotonic
  std::optional<std::int64_t> idleSince;  // monotonic
  std::optional<IdleStretch> finished;
  std::jthread poller;
};

}  // namespace velmo
