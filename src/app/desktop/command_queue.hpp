#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/desktop/page_command.hpp"

namespace velmo {

// Commands for the page, one at a time in arrival order. A command goes to
// the page only while a page is ready, and is answered once the page says it
// applied it. A page that goes away while it holds a command fails that one
// command (it may or may not have been applied; it is never sent twice);
// the others wait for the next page. Safe to use from any thread.
class CommandQueue {
 public:
  using Answer = std::expected<void, std::string>;
  using Done = std::function<void(Answer)>;
  using Ticket = std::uint64_t;
  // Hands `command` to the page; its answer comes later, through applied().
  using Send = std::function<void(PageCommand command, Ticket ticket)>;

  explicit CommandQueue(Send send);

  Ticket submit(PageCommand command, Done done);
  // The page's answer to the command sent with `ticket`; ignored when that
  // command was already failed.
  void applied(Ticket ticket, Answer answer);
  // Takes back a command not yet sent: it then never reaches the page. False
  // when it has been sent (its answer is on the way) or answered.
  bool withdraw(Ticket ticket);

  void pageReady();
  void pageLost();
  // Fails every waiting command and every later one with `reason`.
  void close(const std::string& reason);

 private:
  struct Waiting {
    Ticket ticket;
    PageCommand command;
    Done done;
  };
  // Sends the next command if the page can take one; call without the lock.
  void pump();

  const Send send_;
  std::mutex lock_;
  std::deque<Waiting> waiting_;
  std::optional<Waiting> sent_;
  Ticket nextTicket_ = 1;
  bool ready_ = false;
  std::optional<std::string> closed_;
};

}  // namespace velmo
