/*
 * Holds the limits for edited and imported sessions; each check returns the first broken rule as
 * its message.
 */
#include "app/formats/session_rules.hpp"

#include "app/formats/utf8.hpp"

namespace velmo {

std::expected<void, std::string> checkDuration(std::int64_t seconds) {
  if (seconds < 1 || seconds > maxDurationSec) {
    return std::unexpected("the duration must be between 1 second and 24 hours");
  }
  return {};
}

std::expected<void, std::string> checkLabel(std::string_view label) {
  // Counts code points, not bytes: 200 letters "ä" take 400 bytes and still pass.
  const auto length = codePointCount(label);
  if (!length) return std::unexpected("the label is not valid UTF-8");
  if (*length > maxLabelCodePoints) return std::unexpected("the label must be at most 200 characters");
  return {};
}

std::expected<void, std::string> checkImported(const Session& s) {
  if (auto duration = checkDuration(s.DurationSec); !duration) return duration;
  if (auto label = checkLabel(s.Label); !label) return label;
  // An end equal to the start passes, and the duration is not compared with the span between them.
  if (s.EndedAt < s.StartedAt) return std::unexpected("the end must not be before the start");
  return {};
}

}  // namespace velmo
