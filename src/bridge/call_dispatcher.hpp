#pragma once

#include <expected>
#include <functional>
#include <string>

#include "bridge/bridge.hpp"
#include "bridge/work_queue.hpp"

namespace velmo {

// Runs the page's calls off the interface thread. Most overlap on a small,
// fixed pool (the store serialises its own work anyway), so a burst of calls
// cannot start a thread each; the calls that drive the window or a dialog run
// one at a time on a lane of their own, in arrival order, so two quick
// compact-mode toggles never interleave.
class CallDispatcher {
 public:
  using Answer = std::expected<std::string, std::string>;
  using Done = std::function<void(Answer)>;

  CallDispatcher(const Bridge& bridge, unsigned poolThreads);
  CallDispatcher(const CallDispatcher&) = delete;
  CallDispatcher& operator=(const CallDispatcher&) = delete;

  // Queues the call; `done` receives its answer on a worker thread, or at
  // once with a refusal after finish() has begun.
  void submit(std::string method, std::string argsJson, Done done);
  // Takes no more calls and waits for those queued and running.
  void finish();

 private:
  const Bridge& bridge;
  WorkQueue inOrder{1};
  WorkQueue pool;
};

}  // namespace velmo
