#include "store/local_time.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <ctime>

namespace velmo {
namespace {

std::tm localParts(std::int64_t t) {
  const auto seconds = static_cast<std::time_t>(t);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}

// Lets mktime decide whether daylight saving is in force on the new date.
std::int64_t fromLocalParts(std::tm parts) {
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

std::string localText(std::int64_t t, const char* format) {
  const std::tm parts = localParts(t);
  std::array<char, 64> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), format, &parts);
  return std::string(text.data(), length);
}

}  // namespace

std::int64_t addCalendarDays(std::int64_t t, std::int64_t days) {
  std::tm parts = localParts(t);
  // tm_mday is an int; a step beyond its range is meaningless for a calendar.
  const std::int64_t day = parts.tm_mday + days;
  parts.tm_mday = static_cast<int>(day < INT_MIN ? INT_MIN : day > INT_MAX ? INT_MAX : day);
  return fromLocalParts(parts);
}

std::int64_t localMidnight(std::int64_t t) {
  std::tm parts = localParts(t);
  parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
  return fromLocalParts(parts);
}

std::int64_t localDayStart(std::int64_t t) {
  const std::string day = localDateKey(t);
  std::int64_t guess = localMidnight(t);
  if (guess <= t && localDateKey(guess) == day && localDateKey(guess - 1) < day) return guess;
  // mktime landed beside the true start: search the few hours around it for
  // the first instant of `day` (local dates only ever move forward).
  constexpr std::int64_t reach = 6 * 3600;
  std::int64_t low = std::min(guess, t) - reach;  // before the day
  std::int64_t high = t;                           // inside the day
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (localDateKey(middle) < day ? low : high) = middle;
  }
  return high;
}

std::int64_t localMonthStart(std::int64_t t) {
  std::tm parts = localParts(t);
  parts.tm_mday = 1;
  parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
  return fromLocalParts(parts);
}

std::string localDateKey(std::int64_t t) { return localText(t, "%Y-%m-%d"); }

std::string localFileStamp(std::int64_t t) { return localText(t, "%Y%m%d-%H%M%S"); }

std::string localIsoTime(std::int64_t t) {
  // %z has no colon ("+0100"); ISO 8601's extended form wants one. Offsets
  // in seconds, as some zones had before 1900, are cut to the minute.
  const long offset = localParts(t).tm_gmtoff;
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  std::array<char, 8> zone{};
  std::snprintf(zone.data(), zone.size(), "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60 % 100, minutes % 60);
  return localText(t, "%Y-%m-%dT%H:%M:%S") + zone.data();
}

std::int64_t localDayNumber(std::int64_t t) {
  // Howard Hinnant's days_from_civil.
  const std::tm parts = localParts(t);
  const std::int64_t month = parts.tm_mon + 1;
  const std::int64_t year = static_cast<std::int64_t>(parts.tm_year) + 1900 - (month <= 2 ? 1 : 0);
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + parts.tm_mday - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// A local day lasts 23 to 25 hours (a whole day where a zone skipped one):
// 36 hours on always lands inside a later date, and the first that follows.
std::int64_t nextLocalDayStart(std::int64_t dayStart) { return localDayStart(dayStart + 36 * 3600); }

int weekdayMon(std::int64_t t) { return (localParts(t).tm_wday + 6) % 7; }

}  // namespace velmo
