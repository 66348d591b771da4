#include "app/desktop/status_text.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace velmo {

std::string clockText(std::int64_t elapsedMs) {
  const std::int64_t seconds = elapsedMs / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

std::string statusLine(const StopwatchReading& reading) {
  if (reading.state == StopwatchState::Idle) return stateName(reading.state);
  std::string line = std::string(stateName(reading.state)) + " " + clockText(reading.elapsedMs);
  if (!reading.label.empty()) {
    // One line whatever the label holds: a reader splits the stream at newlines.
    std::string label = reading.label;
    for (char& c : label) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    line += " " + label;
  }
  return line;
}

std::string statusJson(const StopwatchStatus& status) {
  const StopwatchReading& s = status.stopwatch;
  nlohmann::ordered_json answer = {
      {"state", stateName(s.state)}, {"elapsedMs", s.elapsedMs}, {"laps", s.laps},
      {"label", s.label},            {"todaySec", status.todaySec}, {"compact", s.compact},
  };
  // A label is the user's text: replace what is not UTF-8 rather than fail.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmo
