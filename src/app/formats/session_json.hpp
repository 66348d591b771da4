#pragma once

#include <array>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "store/records.hpp"

// Sessions as JSON: an array of objects with the bridge's keys
// {id, startedAt, endedAt, durationSec, plannedSec, label, completed}.
namespace velmo {

// A session's JSON keys, each with the member it holds, in the order they
// are written.
inline constexpr auto sessionFields =
    std::tuple{std::pair{"id", &Session::ID},
               std::pair{"startedAt", &Session::StartedAt},
               std::pair{"endedAt", &Session::EndedAt},
               std::pair{"durationSec", &Session::DurationSec},
               std::pair{"plannedSec", &Session::PlannedSec},
               std::pair{"label", &Session::Label},
               std::pair{"completed", &Session::Completed}};

// Those keys alone, in that order.
inline constexpr auto sessionKeys = std::apply(
    [](auto... field) { return std::array<std::string_view, sizeof...(field)>{field.first...}; }, sessionFields);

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
