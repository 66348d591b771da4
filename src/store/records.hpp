#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmo {

// One recorded focus run. Instants are whole Unix seconds.
struct Session {
  std::int64_t ID = 0;
  std::int64_t StartedAt = 0;
  std::int64_t EndedAt = 0;
  std::int64_t DurationSec = 0;
  std::int64_t PlannedSec = 0;
  std::string Label;
  bool Completed = false;

  bool operator==(const Session&) const = default;
};

// Focus time of one local calendar day, written YYYY-MM-DD.
struct DayTotal {
  std::string Date;
  std::int64_t Seconds = 0;

  bool operator==(const DayTotal&) const = default;
};

struct Summary {
  std::int64_t TodaySec = 0;
  std::int64_t WeekSec = 0;
  std::int64_t MonthSec = 0;
  std::int64_t TotalSec = 0;
  std::int64_t Sessions = 0;
  std::int64_t StreakDay = 0;

  bool operator==(const Summary&) const = default;
};

// Focus time under one label.
struct LabelTotal {
  std::string Label;
  std::int64_t Seconds = 0;
  std::int64_t Sessions = 0;

  bool operator==(const LabelTotal&) const = default;
};

// Focus time over a range of dates: its sum, its days and where it went.
struct Report {
  std::int64_t TotalSec = 0;
  std::int64_t Sessions = 0;
  // Calendar days of the range up to today, from the first session's date
  // on when the range begins before it: what the daily average divides by.
  std::int64_t Days = 0;
  std::int64_t DailyAverageSec = 0;
  // Days whose focus time reached the daily goal; 0 without a goal.
  std::int64_t GoalDays = 0;
  // Per label, the empty label ("No label") included, most seconds first.
  std::vector<LabelTotal> Labels;

  bool operator==(const Report&) const = default;
};

// What an import did: sessions stored, and sessions left out as already there.
struct ImportCounts {
  std::int64_t Added = 0;
  std::int64_t Skipped = 0;

  bool operator==(const ImportCounts&) const = default;
};

// Key to the stored value text, exactly as it was written.
using Settings = std::map<std::string, std::string>;

}  // namespace velmo
