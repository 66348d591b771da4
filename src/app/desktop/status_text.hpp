#pragma once

#include <cstdint>
#include <string>

#include "app/desktop/stopwatch_mirror.hpp"

namespace velmo {

// What `velmo --status` answers: the stopwatch and today's focus.
struct StopwatchStatus {
  StopwatchReading stopwatch;
  std::int64_t todaySec = 0;  // stored sessions of today plus the current run
};

// "running 0:25:13 Writing the report", "paused 0:10:00", "idle".
std::string statusLine(const StopwatchReading& reading);
// {"state":"running","elapsedMs":1513000,"laps":0,"label":"...","todaySec":7260,"compact":false}
std::string statusJson(const StopwatchStatus& status);
// H:MM:SS of whole seconds.
std::string clockText(std::int64_t elapsedMs);

// What a status query prints when no Velmo runs.
inline constexpr const char* kNotRunningLine = "not running";
inline constexpr const char* kNotRunningJson = R"({"state":"not running"})";

}  // namespace velmo
