/*
 * Runs queued tasks on worker threads that sleep on one condition variable. The lock guards the
 * queue and the finishing flag, which together decide whether a worker waits, takes a task or
 * ends.
 */
#include "bridge/work_queue.hpp"

namespace velmo {

WorkQueue::WorkQueue(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
}

WorkQueue::~WorkQueue() { finish(); }

bool WorkQueue::push(std::function<void()> task) {
  {
    std::scoped_lock guard(lock);
    if (finishing) return false;
    tasks.push_back(std::move(task));
  }
  changed.notify_one();
  return true;
}

// Must not be called from a task, since a worker cannot join itself.
void WorkQueue::finish() {
  {
    std::scoped_lock guard(lock);
    finishing = true;
  }
  changed.notify_all();
  for (std::thread& worker : workers) {
    // A joined thread is no longer joinable, so the destructor may call this again after an
    // explicit finish().
    if (worker.joinable()) worker.join();
  }
}

void WorkQueue::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock guard(lock);
      // The condition is tested under the lock, so a task pushed before the wait begins is not
      // missed.
      changed.wait(guard, [this] { return finishing || !tasks.empty(); });
      if (tasks.empty()) return;  // finishing, and nothing left
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    // Run with the lock released, so other workers can take tasks and this one may push more. An
    // exception leaving the task would end the process.
    task();
  }
}

}  // namespace velmo
