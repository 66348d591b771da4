/*
 * Drives an idle watch without real time passing. The Desktop helper owns the fake port and both
 * clocks; each look moves the monotonic clock on, derives the idle time from the last input and
 * polls the watch. A test starts watching with two thresholds and a run number, lets idle time
 * build up, reports input and then takes the finished stretch.
 */
#include <gtest/gtest.h>

#include "app/coach/idle_watch.hpp"
#include "fake_port.hpp"

// The idle watch on a fake desktop and fake clocks: polls are driven by hand.
namespace velmo {
namespace {

using testing::FakePort;

constexpr std::int64_t minute = 60'000;
constexpr std::int64_t wallStart = 1'700'000'000'000;

struct Desktop {
  FakePort port;
  std::int64_t monotonic = 1'000'000;
  std::int64_t wallSkew = 0;  // how far the wall clock ran ahead (a sleep)
  std::int64_t lastInput = monotonic;
  // The watch is declared last because it binds to the port and reads the clocks above it. Its
  // lambdas capture this, so a Desktop must stay where it was built.
  IdleWatch watch{port, [this] { return monotonic; }, [this] { return wallStart + monotonic + wallSkew; }};

  // Time passes without input; a look every 5 s.
  void idleFor(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 5000) look(5000);
  }
  void input() {
    // The input time is set before the poll, so the watch sees an idle time of zero with no time
    // passing.
    lastInput = monotonic;
    look(0);
  }
  // The machine sleeps: the monotonic clock stands still, the desktop's idle time grows.
  void sleep(std::int64_t ms) {
    // Nothing is polled during the sleep. The next look reports the whole gap as idle time, while
    // the monotonic clock shows none of it.
    wallSkew += ms;
    lastInput -= ms;
  }
  void look(std::int64_t advance) {
    monotonic += advance;
    port.idle = monotonic - lastInput;
    watch.poll();
  }
};

TEST(IdleWatch, HandsOverTheStretchFromItsStartToTheNextInputOnce) {
  Desktop desktop;
  desktop.watch.watch(15 * minute, 60 * minute, 1);
  desktop.idleFor(10 * minute);
  desktop.input();
  EXPECT_EQ(desktop.watch.take(), std::nullopt) << "shorter than the threshold";
  const std::int64_t began = desktop.monotonic;
  desktop.idleFor(23 * minute);
  EXPECT_EQ(desktop.watch.take(), std::nullopt) << "still idle";
  desktop.input();
  const auto stretch = desktop.watch.take();
  ASSERT_TRUE(stretch);
  EXPECT_EQ(stretch->LengthMs, desktop.monotonic - began);
  EXPECT_EQ(stretch->StartedAt, wallStart + began);
  EXPECT_EQ(desktop.watch.take(), std::nullopt);
  EXPECT_TRUE(desktop.port.notifications.empty());
}

TEST(IdleWatch, AStretchNeverBeginsBeforeTheRunStartedOrResumed) {
  Desktop desktop;
  desktop.monotonic += 30 * minute;  // no input, nothing watched yet
  const std::int64_t started = desktop.monotonic;
  desktop.watch.watch(15 * minute, 60 * minute, 1);  // started by a command, not a key
  desktop.idleFor(20 * minute);
  desktop.input();
  auto stretch = desktop.watch.take();
  ASSERT_TRUE(stretch);
  EXPECT_EQ(stretch->StartedAt, wallStart + started);
  // The port reports 50 minutes of idle time at the end, but 30 of them passed before watching
  // began.
  EXPECT_EQ(stretch->LengthMs, 20 * minute);

  desktop.idleFor(10 * minute);
  desktop.watch.watch(0, 0, 1);  // paused
  desktop.monotonic += 30 * minute;
  const std::int64_t resumed = desktop.monotonic;
  desktop.watch.watch(15 * minute, 60 * minute, 1);
  desktop.idleFor(20 * minute);
  desktop.input();
  stretch = desktop.watch.take();
  ASSERT_TRUE(stretch);
  EXPECT_EQ(stretch->StartedAt, wallStart + resumed) << "a pause in between is not idle";
  EXPECT_EQ(stretch->LengthMs, 20 * minute);
}

TEST(IdleWatch, ASleepInsideTheStretchIsNotIdleTime) {
  Desktop desktop;
  desktop.watch.watch(15 * minute, 60 * minute, 1);
  const std::int64_t began = desktop.monotonic;
  desktop.idleFor(5 * minute);
  desktop.sleep(120 * minute);
  desktop.idleFor(15 * minute);
  desktop.input();
  const auto stretch = desktop.watch.take();
  ASSERT_TRUE(stretch);
  // Awake time is 5 + 15 = 20 minutes, while the port reports 140, well past the 60 minute
  // threshold for asking.
  EXPECT_EQ(stretch->LengthMs, desktop.monotonic - began);
  EXPECT_TRUE(desktop.port.notifications.empty()) << "two hours asleep are not an hour idle";
}

TEST(IdleWatch, AsksStillFocusingOncePerRunAndRestsWhenStopped) {
  Desktop desktop;
  desktop.watch.watch(15 * minute, 60 * minute, 7);
  desktop.idleFor(130 * minute);
  desktop.input();
  desktop.watch.watch(15 * minute, 60 * minute, 7);  // resumed: the same run
  desktop.idleFor(61 * minute);
  // Idle time passed the hour twice, for 130 and then 61 minutes, but both under run number 7, so
  // there is one question. Run 8 may ask again.
  ASSERT_EQ(desktop.port.notifications.size(), 1U);
  EXPECT_EQ(desktop.port.notifications[0].title, "Still focusing?");
  desktop.input();
  desktop.watch.watch(15 * minute, 60 * minute, 8);  // a new run
  desktop.idleFor(61 * minute);
  EXPECT_EQ(desktop.port.notifications.size(), 2U);

  desktop.watch.watch(0, 0, 8);
  (void)desktop.watch.take();
  desktop.idleFor(30 * minute);
  desktop.input();
  EXPECT_EQ(desktop.watch.take(), std::nullopt) << "not watching";
}

TEST(IdleWatch, WithoutAnIdleSourceItSaysSo) {
  Desktop desktop;
  desktop.port.idle = std::unexpected("no source");
  EXPECT_FALSE(desktop.watch.available());
}

}  // namespace
}  // namespace velmo
