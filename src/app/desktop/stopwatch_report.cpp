/*
 * Turns the page's JSON text into a StopwatchReport, or into an error text that names the first
 * field at fault. The size limit is checked before parsing; then each field is read by its
 * expected type and passed through one shared error string. stateOf and stateName map the same
 * three names in opposite directions, so a new state needs a change in both.
 */
#include "app/desktop/stopwatch_report.hpp"

#include <limits>
#include <nlohmann/json.hpp>

namespace velmo {
namespace {

using nlohmann::json;

// A report is a few fields; a page that sends more than this is not one.
constexpr std::size_t kMaxReportBytes = 64 * 1024;

template <class T>
std::expected<T, std::string> field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::unexpected(std::string(key) + " is missing");
  if constexpr (std::is_same_v<T, bool>) {
    if (found->is_boolean()) return found->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (found->is_string()) return found->get<std::string>();
  } else {
    // Whole, non-negative milliseconds and counts.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() <= std::numeric_limits<T>::max()) {
      // The range test makes this cast lossless: for an int, 2147483647 passes and 2147483648 is
      // refused. -1 and 1.0 are refused too, as the parser does not store them as unsigned.
      return static_cast<T>(found->get<std::uint64_t>());
    }
  }
  return std::unexpected(std::string(key) + " has the wrong kind: " + found->dump());
}

std::expected<StopwatchState, std::string> stateOf(const std::string& name) {
  if (name == "idle") return StopwatchState::Idle;
  if (name == "running") return StopwatchState::Running;
  if (name == "paused") return StopwatchState::Paused;
  return std::unexpected("state is not idle, running or paused: " + name);
}

}  // namespace

const char* stateName(StopwatchState state) {
  switch (state) {
    case StopwatchState::Running:
      return "running";
    case StopwatchState::Paused:
      return "paused";
    case StopwatchState::Idle:
      break;
  }
  return "idle";
}

std::expected<StopwatchReport, std::string> readStopwatchReport(std::string_view text) {
  if (text.size() > kMaxReportBytes) return std::unexpected("the stopwatch report is too large");
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // catches.
  const json object = json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) {
    return std::unexpected("the stopwatch report is not a JSON object");
  }
  StopwatchReport report;
  std::string error;
  // Keeps only the first error. Later fields are still decoded, since the argument is evaluated
  // before the call, but their results are dropped.
  const auto take = [&](auto read, auto& out) {
    if (!error.empty()) return;
    if (auto value = read; value) out = *value;
    else error = value.error();
  };
  std::string state;
  take(field<std::string>(object, "pageId"), report.pageId);
  take(field<std::int64_t>(object, "seq"), report.seq);
  take(field<std::string>(object, "state"), state);
  take(field<std::int64_t>(object, "accumulatedMs"), report.accumulatedMs);
  take(field<std::int64_t>(object, "runningForMs"), report.runningForMs);
  take(field<int>(object, "laps"), report.laps);
  take(field<std::string>(object, "label"), report.label);
  take(field<bool>(object, "compact"), report.compact);
  if (error.empty()) take(stateOf(state), report.state);
  if (!error.empty()) return std::unexpected("the stopwatch report is unusable: " + error);
  return report;
}

}  // namespace velmo
