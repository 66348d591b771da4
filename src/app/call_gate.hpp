#pragma once

#include <condition_variable>
#include <mutex>

namespace velmo {

// Holds calls back until start-up has finished, and lets shut-down wait for
// the calls still running, so no call sees a half-built or closed App.
class CallGate {
 public:
  class Pass {
   public:
    explicit Pass(CallGate* gate) : gate(gate) {}
    Pass(Pass&& other) noexcept : gate(other.gate) { other.gate = nullptr; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    Pass& operator=(Pass&&) = delete;
    ~Pass();

    // False once the gate has closed: the call must not run.
    explicit operator bool() const { return gate != nullptr; }

   private:
    CallGate* gate;
  };

  // Blocks until the gate opens or closes.
  Pass enter();
  void open();
  // Refuses new calls, releases callers still waiting for open(), then waits
  // for every admitted call to finish.
  void closeAndDrain();

 private:
  void leave();

  std::mutex lock;
  std::condition_variable changed;
  bool isOpen = false;
  bool isClosed = false;
  int inFlight = 0;
};

}  // namespace velmo
