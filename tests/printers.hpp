#pragma once

#include <ostream>

#include "app/wallpaper.hpp"
#include "store/records.hpp"

// Readable failure messages for the records.
namespace velmo {

inline void PrintTo(const DayTotal& total, std::ostream* out) { *out << total.Date << "=" << total.Seconds; }

inline void PrintTo(const Summary& s, std::ostream* out) {
  *out << "{today " << s.TodaySec << ", week " << s.WeekSec << ", month " << s.MonthSec << ", total " << s.TotalSec
       << ", sessions " << s.Sessions << ", streak " << s.StreakDay << "}";
}

inline void PrintTo(const Session& s, std::ostream* out) {
  *out << "{id " << s.ID << ", " << s.StartedAt << ".." << s.EndedAt << ", " << s.DurationSec << "s, planned "
       << s.PlannedSec << ", \"" << s.Label << "\", " << (s.Completed ? "completed" : "open") << "}";
}

inline void PrintTo(const Wallpaper& w, std::ostream* out) { *out << "{" << w.Name << ", " << w.URL.substr(0, 40) << "}"; }

}  // namespace velmo
