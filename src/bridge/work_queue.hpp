#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmo {

// A fixed set of threads taking tasks from one queue in the order they were
// pushed. With one thread, tasks also finish in that order.
class WorkQueue {
 public:
  explicit WorkQueue(unsigned threads);
  ~WorkQueue();  // finish()
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // False, and `task` dropped, once finish() has begun.
  bool push(std::function<void()> task);
  // Takes no more tasks, runs those already queued, and joins the threads.
  void finish();

 private:
  void work();

  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::function<void()>> tasks;
  bool finishing = false;
  std::vector<std::thread> workers;
};

}  // namespace velmo
