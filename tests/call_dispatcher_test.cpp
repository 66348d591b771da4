/*
 * Submits calls to a CallDispatcher and checks that a large burst is answered in full, that window
 * calls keep their order, and that late calls are refused with an answer. Each submit passes a
 * callback that appends to a shared list under a lock. The burst and window tests wait for the
 * list to fill, then call finish before they read results without the lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "app_fixture.hpp"
#include "bridge/call_dispatcher.hpp"

namespace velmo {
namespace {

using testing::StartedApp;
using Answer = CallDispatcher::Answer;

// Collects the answers of submitted calls; waits a bounded time for them.
class Answers {
 public:
  CallDispatcher::Done collector() {
    return [this](Answer answer) {
      std::scoped_lock guard(lock);
      received.push_back(std::move(answer));
      changed.notify_all();
    };
  }
  bool waitFor(std::size_t count) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(60), [&] { return received.size() >= count; });
  }

  std::mutex lock;
  std::condition_variable changed;
  std::vector<Answer> received;
};

class Dispatch : public StartedApp {
 protected:
  Bridge bridge{app};
  CallDispatcher dispatcher{bridge, 4};
  Answers answers;
};

TEST_F(Dispatch, ABurstOfTenThousandInsertsAllSucceedEachWithItsOwnId) {
  constexpr std::size_t burst = 10000;
  for (std::size_t i = 0; i < burst; ++i) {
    dispatcher.submit("SaveSession", R"([{"startedAt":)" + std::to_string(i) + R"(,"durationSec":60}])",
                      answers.collector());
  }
  ASSERT_TRUE(answers.waitFor(burst));
  dispatcher.finish();

  std::set<std::string> ids;
  for (const Answer& answer : answers.received) {
    ASSERT_TRUE(answer) << answer.error();
    // Cuts before the first comma, so equal ids collapse in the set and lower its size.
    ids.insert(answer->substr(0, answer->find(',')));  // {"id":N
  }
  EXPECT_EQ(ids.size(), burst);
}

TEST_F(Dispatch, WindowCallsRunOneAtATimeInArrivalOrder) {
  port.size = {1000, 600};
  // The fake sleeps before it records a resize, so overlapping window calls would mix up the
  // operations.
  port.resizeDelay = std::chrono::milliseconds(2);
  constexpr int toggles = 40;
  for (int i = 0; i < toggles; ++i) {
    dispatcher.submit(i % 2 == 0 ? "EnterMiniWindow" : "ExitMiniWindow", "[]", answers.collector());
    dispatcher.submit("GetSummary", "[]", answers.collector());
  }
  ASSERT_TRUE(answers.waitFor(2 * toggles));
  dispatcher.finish();

  std::vector<std::string> expected;
  for (int i = 0; i < toggles / 2; ++i) {
    // The fake screen is 2560 wide: 300 of window and 20 of margin put x at 2240.
    expected.insert(expected.end(), {"on top", "size 300x130", "position 2240,20"});
    expected.insert(expected.end(), {"not on top", "size 1000x600", "centre"});
  }
  EXPECT_EQ(port.operations, expected);
}

TEST_F(Dispatch, CallsAfterFinishAreRefusedAndStillAnswered) {
  dispatcher.finish();
  dispatcher.submit("GetVersion", "[]", answers.collector());
  // Nothing waits here, so the refusal must arrive before submit returns.
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_EQ(answers.received[0].error(), "the application is shutting down");
}

}  // namespace
}  // namespace velmo
