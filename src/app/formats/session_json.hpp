#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.hpp"

// Sessions as JSON: an array of objects with the bridge's keys
// {id, startedAt, endedAt, durationSec, plannedSec, label, completed}.
namespace velmo {

// One session with the bridge's keys in their fixed order.
nlohmann::ordered_json sessionJson(const Session& session);

// The array, one session to a line. Bytes of a label that are not UTF-8
// become U+FFFD.
std::string writeSessionsJson(const std::vector<Session>& sessions);

// Ignores id; label, plannedSec and completed may be left out (or null) for
// "", 0 and false; unknown keys are refused. Any fault refuses the whole
// text, naming the array index (or, for broken JSON, the line and column).
std::expected<std::vector<Session>, std::string> readSessionsJson(std::string_view text);

}  // namespace velmo
