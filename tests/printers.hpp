/*
 * Gives GoogleTest readable text for the records, so a failed comparison shows field values
 * instead of raw bytes. The library finds each overload by argument-dependent lookup, so they must
 * stay in the namespace of the types they print. They are inline because more than one test file
 * includes this header.
 */
#pragma once

#include <ostream>

#include "app/formats/exported_file.hpp"
#include "app/lifecycle/recovery.hpp"
#include "app/pictures/wallpaper.hpp"
#include "store/records.hpp"

// Readable failure messages for the records.
namespace velmo {

inline void PrintTo(const DayTotal& total, std::ostream* out) { *out << total.Date << "=" << total.Seconds; }

inline void PrintTo(const Summary& s, std::ostream* out) {
  *out << "{today " << s.TodaySec << ", week " << s.WeekSec << ", month " << s.MonthSec << ", total " << s.TotalSec
       << ", sessions " << s.Sessions << ", streak " << s.StreakDay << "}";
}

// The label is quoted so that an empty one, or one with spaces at its ends, still shows.
inline void PrintTo(const Session& s, std::ostream* out) {
  *out << "{id " << s.ID << ", " << s.StartedAt << ".." << s.EndedAt << ", " << s.DurationSec << "s, planned "
       << s.PlannedSec << ", \"" << s.Label << "\", " << (s.Completed ? "completed" : "open") << "}";
}

inline void PrintTo(const LabelTotal& t, std::ostream* out) {
  *out << "{\"" << t.Label << "\" " << t.Seconds << "s in " << t.Sessions << "}";
}

inline void PrintTo(const ImportCounts& c, std::ostream* out) {
  *out << "{added " << c.Added << ", skipped " << c.Skipped << "}";
}

inline void PrintTo(const ExportedFile& f, std::ostream* out) { *out << "{" << f.Path << ", " << f.Count << "}"; }

inline void PrintTo(const RecoveryReport& r, std::ostream* out) {
  *out << "{damaged " << r.DamagedFile << ", restored \"" << r.RestoredBackup << "\"}";
}

// At most 40 characters of the URL are printed; substr from 0 also accepts a shorter or empty one.
inline void PrintTo(const Wallpaper& w, std::ostream* out) { *out << "{" << w.Name << ", " << w.URL.substr(0, 40) << "}"; }

}  // namespace velmo
