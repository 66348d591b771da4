#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "store/records.hpp"

// What a session edited on the page or read from a file must keep to.
namespace velmo {

constexpr std::int64_t maxDurationSec = 24 * 3600;
constexpr std::size_t maxLabelCodePoints = 200;

// 1 second to 24 hours.
std::expected<void, std::string> checkDuration(std::int64_t seconds);
// Valid UTF-8 of at most 200 code points.
std::expected<void, std::string> checkLabel(std::string_view label);
// A session from a file: the two checks above, and an end not before its start.
std::expected<void, std::string> checkImported(const Session& s);

// What the file readers say of a field that does not hold what it must.
inline constexpr std::string_view startNotWhole = "the start must be a whole number of seconds";
inline constexpr std::string_view endNotWhole = "the end must be a whole number of seconds";
inline constexpr std::string_view durationNotWhole = "the duration must be a whole number of seconds";
inline constexpr std::string_view plannedNotWhole = "the planned time must be a whole number of seconds";
inline constexpr std::string_view completedNotBoolean = "completed must be true or false";

}  // namespace velmo
