#pragma once

#include <chrono>
#include <string>
#include <string_view>

// `velmo --status` in a process that loads no D-Bus or GLib library: a
// panel runs it every second, and loading those costs more than the query.
namespace velmo::bus {

struct StatusAnswer {
  enum class Kind {
    Answered,    // text: the status line or JSON
    NotRunning,  // no Velmo owns the name
    Failed,      // text: why the running Velmo could not answer
    HandOver,    // not settled here (an address this cannot use, a Velmo
                 // without the status method): the full client decides
  };
  Kind kind = Kind::HandOver;
  std::string text;
};

// The session bus's address as D-Bus clients take it: the environment's,
// else the per-user bus in the runtime directory when there is one.
std::string sessionBusAddress();

// Asks the Velmo on the bus at `address` for its status, waiting at most
// `timeout` for the answer.
StatusAnswer queryStatus(std::string_view address, bool json, std::chrono::milliseconds timeout);

}  // namespace velmo::bus
