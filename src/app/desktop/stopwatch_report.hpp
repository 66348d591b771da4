#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace velmo {

enum class StopwatchState { Idle, Running, Paused };

// What the page says about its stopwatch at each change: the page owns the
// stopwatch, the native side only mirrors it.
struct StopwatchReport {
  std::string pageId;      // a new one each time the page loads
  std::int64_t seq = 0;    // grows with each report of one page
  StopwatchState state = StopwatchState::Idle;
  std::int64_t accumulatedMs = 0;  // the finished running stretches
  std::int64_t runningForMs = 0;   // how long the current stretch has run, when running
  int laps = 0;
  std::string label;
  bool compact = false;
};

// Decodes the page's JSON text field by field; anything missing or of the
// wrong kind is refused with the field's name.
std::expected<StopwatchReport, std::string> readStopwatchReport(std::string_view json);

const char* stateName(StopwatchState state);

}  // namespace velmo
