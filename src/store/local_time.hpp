#pragma once

#include <cstdint>
#include <string>

// Calendar arithmetic in the process's local time zone (TZ), the same zone
// SQLite's 'localtime' modifier uses. Steps are by calendar day, so across a
// daylight-saving change the clock time stays and the hours do not.
namespace velmo {

// t moved by `days` calendar days (negative: back) at the same local clock time.
std::int64_t addCalendarDays(std::int64_t t, std::int64_t days);

// Local midnight of t's date, as mktime finds it: where midnight falls in a
// daylight-saving change, an instant near it.
std::int64_t localMidnight(std::int64_t t);

// The first instant of t's local date: the exact point where localDateKey
// changes, also where a daylight-saving change skips or repeats midnight.
std::int64_t localDayStart(std::int64_t t);

// Local midnight of the first day of t's month.
std::int64_t localMonthStart(std::int64_t t);

// t's local date as YYYY-MM-DD.
std::string localDateKey(std::int64_t t);

// t's local date and time as YYYYMMDD-HHMMSS, for file names.
std::string localFileStamp(std::int64_t t);

// t as local ISO 8601 time with the zone's offset, e.g. 2026-12-16T09:30:00+01:00.
std::string localIsoTime(std::int64_t t);

// t's local date as a day count (days since 1970-01-01 in the proleptic
// Gregorian calendar): the difference of two is the dates' distance.
std::int64_t localDayNumber(std::int64_t t);

// The first instant of the local date after the one that starts at dayStart.
std::int64_t nextLocalDayStart(std::int64_t dayStart);

// Weekday of t's local date: Monday 0 through Sunday 6.
int weekdayMon(std::int64_t t);

}  // namespace velmo
