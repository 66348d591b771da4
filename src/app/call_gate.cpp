/*
 * Counts running calls under one lock: enter() adds one, the Pass's destructor takes it off, and
 * closeAndDrain() sleeps until none is left.
 */
#include "app/call_gate.hpp"

namespace velmo {

CallGate::Pass::~Pass() {
  if (gate != nullptr) gate->leave();
}

CallGate::Pass CallGate::enter() {
  std::unique_lock guard(lock);
  changed.wait(guard, [this] { return isOpen || isClosed; });
  // Closing wins over an earlier open(), and a refused call is not counted.
  if (isClosed) return Pass(nullptr);
  ++inFlight;
  return Pass(this);
}

void CallGate::open() {
  {
    std::scoped_lock guard(lock);
    isOpen = true;
  }
  changed.notify_all();
}

void CallGate::closeAndDrain() {
  std::unique_lock guard(lock);
  isClosed = true;
  changed.notify_all();
  changed.wait(guard, [this] { return inFlight == 0; });
}

void CallGate::leave() {
  {
    std::scoped_lock guard(lock);
    --inFlight;
  }
  changed.notify_all();
}

}  // namespace velmo
