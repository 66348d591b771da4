/*
 * Moves each command from waiting_ into the single slot sent_, and from there to its callback.
 * pump() does the sending, and runs after each event that can make it possible: a new command, an
 * answer, a page becoming ready. The callbacks and send_ run with lock_ released, so they may call
 * back into the queue.
 */
#include "app/desktop/command_queue.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmo {

CommandQueue::CommandQueue(Send send) : send_(std::move(send)) {}

CommandQueue::Ticket CommandQueue::submit(PageCommand command, Done done) {
  Ticket ticket = 0;
  {
    std::unique_lock guard(lock_);
    if (closed_) {
      const std::string reason = *closed_;
      guard.unlock();
      done(std::unexpected(reason));
      // Real tickets start at 1, so 0 matches no command; done has already run by now.
      return 0;
    }
    ticket = nextTicket_++;
    waiting_.push_back({ticket, command, std::move(done)});
  }
  pump();
  return ticket;
}

void CommandQueue::applied(Ticket ticket, Answer answer) {
  Done done;
  {
    std::scoped_lock guard(lock_);
    // A late answer to a command that pageLost() or close() has failed ends here, so its callback
    // runs once.
    if (!sent_ || sent_->ticket != ticket) return;
    done = std::move(sent_->done);
    sent_.reset();
  }
  done(std::move(answer));
  pump();
}

bool CommandQueue::withdraw(Ticket ticket) {
  std::scoped_lock guard(lock_);
  const auto found = std::ranges::find(waiting_, ticket, &Waiting::ticket);
  if (found == waiting_.end()) return false;
  // The callback is dropped without being called.
  waiting_.erase(found);
  return true;
}

void CommandQueue::pageReady() {
  {
    std::scoped_lock guard(lock_);
    ready_ = true;
  }
  pump();
}

void CommandQueue::pageLost() {
  Done failed;
  {
    std::scoped_lock guard(lock_);
    ready_ = false;
    if (sent_) failed = std::move(sent_->done);
    sent_.reset();
  }
  if (failed) {
    failed(std::unexpected(
        "the page reloaded before it confirmed the command, which may or may not have been applied; "
        "velmo --status tells"));
  }
}

void CommandQueue::close(const std::string& reason) {
  std::vector<Done> failed;
  {
    std::scoped_lock guard(lock_);
    closed_ = reason;
    if (sent_) failed.push_back(std::move(sent_->done));
    sent_.reset();
    for (Waiting& each : waiting_) failed.push_back(std::move(each.done));
    waiting_.clear();
  }
  for (Done& done : failed) done(std::unexpected(reason));
}

void CommandQueue::pump() {
  PageCommand command{};
  Ticket ticket = 0;
  {
    std::scoped_lock guard(lock_);
    if (!ready_ || sent_ || waiting_.empty() || closed_) return;
    // Claimed under the lock, so two threads in pump() cannot send the same command.
    sent_ = std::move(waiting_.front());
    waiting_.pop_front();
    command = sent_->command;
    ticket = sent_->ticket;
  }
  send_(command, ticket);
}

}  // namespace velmo
