// What other programs read never changes with the user's locale: the window
// process runs under it (setlocale(LC_ALL, "") at start), and German writes
// numbers with a decimal comma and names days and months its own way. CTest
// compiles de_DE.UTF-8 for LOCPATH (scripts/make-test-locales).
#include <gtest/gtest.h>

#include <clocale>
#include <nlohmann/json.hpp>

#include "app/desktop/status_text.hpp"
#include "app/formats/session_csv.hpp"
#include "app/formats/session_json.hpp"
#include "printers.hpp"
#include "sync/log_line.hpp"
#include "time_zone.hpp"

namespace velmo {
namespace {

using testing::localTime;
using testing::ScopedTimeZone;

// The whole process under `name` until destroyed.
class ScopedLocale {
 public:
  // With a null name, setlocale only reports the current locale. The text it points to may be
  // overwritten by the next call, so it is copied before the body switches.
  explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    applied_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  // A copy would restore the old locale a second time, possibly while the other object is still in
  // use.
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool applied() const { return applied_; }

 private:
  std::string previous_;
  bool applied_ = false;
};

struct MachineText {
  std::string statusLine, statusJson, csv, json, logLine;
  std::vector<Session> csvRead, jsonRead;
  double bridgeNumber = 0;
};

// Writes and reads everything back anew under whichever locale is in force, so two calls differ
// only by locale. A failed read throws from value().
MachineText machineText() {
  // The first session spans the change to summer time in Berlin: 1:30 to 4:15 looks like 2 h 45
  // min, but the clock skips an hour, which leaves 6300 s. The second crosses the new year, and
  // its label looks like a German number and holds a CSV comma.
  const std::vector<Session> sessions = {
      {.ID = 1,
       .StartedAt = localTime(2026, 3, 29, 1, 30),
       .EndedAt = localTime(2026, 3, 29, 4, 15),
       .DurationSec = 6300,
       .PlannedSec = 1500,
       .Label = "Bericht für März",
       .Completed = true},
      {.ID = 1234567,
       .StartedAt = localTime(2026, 12, 31, 23, 59, 59),
       .EndedAt = localTime(2027, 1, 1, 0, 42),
       .DurationSec = 2521,
       .Label = "1.234,5"},
  };
  const StopwatchReading reading{
      .state = StopwatchState::Paused, .elapsedMs = 3723456, .laps = 12, .label = "Größe 1.5"};
  MachineText text{
      .statusLine = statusLine(reading),
      .statusJson = statusJson({.stopwatch = reading, .todaySec = 1234567}),
      .csv = writeSessionsCsv(sessions),
      .json = writeSessionsJson(sessions),
      .logLine = sync::encodeEntry(
          98765,
          {.uid = std::string(32, 'a'), .clock = 1774000000123456, .device = "d1", .session = sessions[0]}),
  };
  text.csvRead = readSessionsCsv(text.csv).value();
  text.jsonRead = readSessionsJson(text.json).value();
  // A parser built on plain strtod would stop at the dot under a decimal comma and return 1.
  text.bridgeNumber = nlohmann::json::parse("[1.5]")[0].get<double>();
  return text;
}

TEST(LocaleIndependence, StatusExportsAndSyncLinesAreTheSameUnderGermanAsUnderC) {
  const ScopedTimeZone zone("Europe/Berlin");
  // A C++ program starts in the "C" locale, so this baseline has to be made before the switch
  // below. The time zone is set first and covers both runs.
  const MachineText inC = machineText();
  EXPECT_EQ(inC.bridgeNumber, 1.5);
  const ScopedLocale german("de_DE.UTF-8");
  ASSERT_TRUE(german.applied()) << "de_DE.UTF-8 is missing: run scripts/make-test-locales and set LOCPATH";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "German's decimal comma is what the test is about";
  const MachineText inGerman = machineText();
  EXPECT_EQ(inGerman.statusLine, inC.statusLine);
  EXPECT_EQ(inGerman.statusJson, inC.statusJson);
  EXPECT_EQ(inGerman.csv, inC.csv);
  EXPECT_EQ(inGerman.json, inC.json);
  EXPECT_EQ(inGerman.logLine, inC.logLine);
  EXPECT_EQ(inGerman.csvRead, inC.csvRead);
  EXPECT_EQ(inGerman.jsonRead, inC.jsonRead);
  EXPECT_EQ(inGerman.bridgeNumber, 1.5);
}

}  // namespace
}  // namespace velmo
