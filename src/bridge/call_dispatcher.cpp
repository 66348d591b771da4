#include "bridge/call_dispatcher.hpp"

#include <memory>

namespace velmo {

CallDispatcher::CallDispatcher(const Bridge& bridge, unsigned poolThreads) : bridge(bridge), pool(poolThreads) {}

void CallDispatcher::submit(std::string method, std::string argsJson, Done done) {
  // Shared so that a refused push still has the callback to answer with.
  auto answer = std::make_shared<Done>(std::move(done));
  WorkQueue& queue = Bridge::runsInOrder(method) ? inOrder : pool;
  const bool queued = queue.push([this, method = std::move(method), argsJson = std::move(argsJson), answer] {
    (*answer)(bridge.call(method, argsJson));
  });
  if (!queued) (*answer)(std::unexpected("the application is shutting down"));
}

void CallDispatcher::finish() {
  inOrder.finish();
  pool.finish();
}

}  // namespace velmo
