/*
 * Pins down the CSV and JSON session files: the exact text the writers produce, the variations the
 * readers accept, and the exact message for each refusal. A reader returns either the whole list
 * or a single error, placed by line from 1 in CSV and by index from 0 in JSON. Readers do not keep
 * the ids in a file, so round trips are compared with ids set to 0. CSV output also carries local
 * times, so the test that checks its rows as text fixes the zone first.
 */
#include <gtest/gtest.h>

#include "app/formats/session_csv.hpp"
#include "app/formats/session_json.hpp"
#include "printers.hpp"
#include "store/local_time.hpp"
#include "time_zone.hpp"

namespace velmo {
namespace {

using testing::localTime;
using testing::ScopedTimeZone;

// `times` counts copies of the piece, not bytes: 201 copies of "é" are 201 characters but 402
// bytes, which matters for the label limit.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Labels that trip up writers and readers of CSV and JSON.
const std::vector<std::string> hardLabels = {
    "plain",
    "",
    "comma, inside",
    "say \"hi\"",
    "\"",
    ",",
    "crlf\r\nline",
    "lf\nonly",
    "cr\ronly",
    "ends with a line end\n",
    "tab\there",
    " spaces around ",
    "🎧 deep work",
    "مرحبا بالعالم",
    "mixed עברית and English, \"quoted\"",
    repeated("🎧", 200),  // 200 characters, 800 bytes
};

// Gives one session per label, a day apart in rising start order. The duration is shorter than the
// 1800 seconds between start and end, so a reader that derived one from the other would fail the
// round trip. PlannedSec alternates by index and Completed is set on each third, so indexes 0 to 3
// already cover all four combinations of the two.
std::vector<Session> sessionsWithHardLabels() {
  std::vector<Session> sessions;
  std::int64_t start = 1'700'000'000;
  for (const std::string& label : hardLabels) {
    sessions.push_back({.ID = static_cast<std::int64_t>(sessions.size()) + 1,
                        .StartedAt = start,
                        .EndedAt = start + 1800,
                        .DurationSec = 1500,
                        .PlannedSec = sessions.size() % 2 == 0 ? 1500 : 0,
                        .Label = label,
                        .Completed = sessions.size() % 3 == 0});
    start += 86400;
  }
  return sessions;
}

// Readers give new ids: compare everything else.
std::vector<Session> withoutIds(std::vector<Session> sessions) {
  // The parameter is a copy, so the caller's list keeps its ids for the next comparison.
  for (Session& s : sessions) s.ID = 0;
  return sessions;
}

const std::string csvHeader =
    "id,started_local,ended_local,started_at,ended_at,duration_sec,planned_sec,label,completed";

// The offset must be the one in force at the instant itself: Berlin has +01:00 in December and
// +02:00 in July. The other rows cover offsets with minutes, a negative offset, and UTC, which is
// written as +00:00 rather than Z.
TEST(SessionFiles, LocalIsoTimeCarriesTheZoneOffset) {
  const struct {
    const char* zone;
    int month, hour;
    std::string expected;
  } cases[] = {
      {"Europe/Berlin", 12, 9, "2026-12-16T09:30:00+01:00"},
      {"Europe/Berlin", 7, 9, "2026-07-16T09:30:00+02:00"},
      {"Asia/Kathmandu", 12, 0, "2026-12-16T00:30:00+05:45"},
      {"America/St_Johns", 12, 23, "2026-12-16T23:30:00-03:30"},
      {"UTC", 12, 9, "2026-12-16T09:30:00+00:00"},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(localIsoTime(localTime(2026, c.month, 16, c.hour, 30)), c.expected) << c.zone;
  }
}

// The first label holds quotes and a comma, so the field is quoted and its inner quotes are
// doubled. The second holds the byte FF, which is not valid UTF-8 and comes out as the replacement
// character, EF BF BD, without quotes. Fields left unset are still written, as 0 and false.
TEST(SessionFiles, CsvQuotesOnlyWhatNeedsItAndEndsLinesWithCrLf) {
  ScopedTimeZone zone("Europe/Berlin");
  const std::int64_t start = localTime(2026, 12, 16, 9, 30);
  EXPECT_EQ(writeSessionsCsv({{.ID = 7,
                               .StartedAt = start,
                               .EndedAt = start + 1800,
                               .DurationSec = 1500,
                               .PlannedSec = 1500,
                               .Label = "a \"b\", c",
                               .Completed = true},
                              {.ID = 8,
                               .StartedAt = start + 3600,
                               .EndedAt = start + 3660,
                               .DurationSec = 60,
                               .Label = "x\xffy"}}),
            csvHeader + "\r\n" + "7,2026-12-16T09:30:00+01:00,2026-12-16T10:00:00+01:00," +
                std::to_string(start) + "," + std::to_string(start + 1800) +
                ",1500,1500,\"a \"\"b\"\", c\",true\r\n" +
                "8,2026-12-16T10:30:00+01:00,2026-12-16T10:31:00+01:00," + std::to_string(start + 3600) +
                "," + std::to_string(start + 3660) + ",60,0,x\xEF\xBF\xBDy,false\r\n");
  // An empty list still gives the header line, which the reader needs in order to accept the file.
  EXPECT_EQ(writeSessionsCsv({}), csvHeader + "\r\n");
}

TEST(SessionFiles, BothFormatsReadBackWhatTheyWrote) {
  const std::vector<Session> sessions = sessionsWithHardLabels();
  // This pairing also ties the writer to the reader's limits: the label of 200 headphone signs
  // takes 800 bytes and must pass, because the limit counts characters.
  auto fromCsv = readSessionsCsv(writeSessionsCsv(sessions));
  ASSERT_TRUE(fromCsv) << fromCsv.error();
  EXPECT_EQ(*fromCsv, withoutIds(sessions));
  auto fromJson = readSessionsJson(writeSessionsJson(sessions));
  ASSERT_TRUE(fromJson) << fromJson.error();
  EXPECT_EQ(*fromJson, withoutIds(sessions));
  EXPECT_EQ(readSessionsJson(writeSessionsJson({})).value(), std::vector<Session>{});
}

// Compares the whole text, so key order, line breaks and the comma between sessions are all fixed.
// An accented letter is written as it is, not as an escape, and the invalid byte FF becomes the
// replacement character. PlannedSec and Completed are written even when they have their defaults.
TEST(SessionFiles, JsonHasTheBridgeKeysOneSessionToALine) {
  EXPECT_EQ(
      writeSessionsJson({{.ID = 1, .StartedAt = 10, .EndedAt = 100, .DurationSec = 90, .Label = "é"},
                         {.ID = 2,
                          .StartedAt = 20,
                          .EndedAt = 30,
                          .DurationSec = 10,
                          .PlannedSec = 5,
                          .Label = "\xff",
                          .Completed = true}}),
      "[\n"
      R"({"id":1,"startedAt":10,"endedAt":100,"durationSec":90,"plannedSec":0,"label":"é","completed":false},)"
      "\n"
      R"({"id":2,"startedAt":20,"endedAt":30,"durationSec":10,"plannedSec":5,"label":"�","completed":true})"
      "\n]\n");
}

// The row has text in the id and started_local columns that would fail if parsed, and an empty
// ended_local, yet it must be read. The four texts cover a missing final line end, a byte order
// mark, and both kinds of line end mixed in one file.
TEST(SessionFiles, CsvReaderTakesLfOrCrLfAByteOrderMarkAndIgnoresIdAndLocalColumns) {
  const Session expected{.StartedAt = 100, .EndedAt = 200, .DurationSec = 90, .PlannedSec = 60, .Label = "x"};
  const std::string row = "anything,not a time,,100,200,90,60,x,false";
  for (const std::string& text :
       {csvHeader + "\n" + row + "\n", csvHeader + "\r\n" + row,
        "\xEF\xBB\xBF" + csvHeader + "\r\n" + row + "\r\n", csvHeader + "\n" + row + "\r\n" + row + "\n"}) {
    auto read = readSessionsCsv(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->front(), expected) << text;
  }
  // A header alone, even without a line end, is a valid file with no sessions.
  EXPECT_EQ(readSessionsCsv(csvHeader).value(), std::vector<Session>{});
}

// A null in an optional key counts the same as leaving the key out, and an id is accepted but
// dropped. The values also mark what must stay allowed: an end equal to the start, a negative
// start, a negative planned time, and a duration of exactly 86400 seconds although start and end
// are only 10 seconds apart.
TEST(SessionFiles, JsonReaderDefaultsTheOptionalKeys) {
  auto read = readSessionsJson(
      "\xEF\xBB\xBF"
      R"([{"startedAt":100,"endedAt":200,"durationSec":90},)"
      R"( {"id":null,"startedAt":1,"endedAt":1,"durationSec":1,"label":null,"plannedSec":null,"completed":null},)"
      R"( {"id":5,"startedAt":-10,"endedAt":0,"durationSec":86400,"label":"a","plannedSec":-3,"completed":true}])");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, (std::vector<Session>{
                       {.StartedAt = 100, .EndedAt = 200, .DurationSec = 90},
                       {.StartedAt = 1, .EndedAt = 1, .DurationSec = 1},
                       {.StartedAt = -10,
                        .EndedAt = 0,
                        .DurationSec = 86400,
                        .PlannedSec = -3,
                        .Label = "a",
                        .Completed = true},
                   }));
}

TEST(SessionFiles, MalformedCsvIsRefusedWholeNamingTheLine) {
  const std::string good = "1,,,100,200,60,0,ok,true";
  const struct {
    std::string rows;  // after the header and a line end
    std::string error;
  } cases[] = {
      {"1,,,100,200,60,0,x", "line 2: expected 9 fields, found 8"},
      {"1,,,100,200,60,0,x,true,", "line 2: expected 9 fields, found 10"},
      {good + "\r\n\r\n" + good, "line 3: expected 9 fields, found 1"},
      {"1,,,100,200,1.5,0,x,true", "line 2: the duration must be a whole number of seconds"},
      {"1,,,100,200,,0,x,true", "line 2: the duration must be a whole number of seconds"},
      {"1,,,100,200, 60,0,x,true", "line 2: the duration must be a whole number of seconds"},
      {"1,,,100,200,+60,0,x,true", "line 2: the duration must be a whole number of seconds"},
      {"1,,,100,200,0,0,x,true", "line 2: the duration must be between 1 second and 24 hours"},
      {"1,,,100,100000,86401,0,x,true", "line 2: the duration must be between 1 second and 24 hours"},
      {"1,,,12e3,200,60,0,x,true", "line 2: the start must be a whole number of seconds"},
      {"1,,,99999999999999999999,200,60,0,x,true", "line 2: the start must be a whole number of seconds"},
      {"1,,,100,two,60,0,x,true", "line 2: the end must be a whole number of seconds"},
      {"1,,,100,200,60,-,x,true", "line 2: the planned time must be a whole number of seconds"},
      {"1,,,100,99,60,0,x,true", "line 2: the end must not be before the start"},
      {"1,,,100,200,60,0,x,TRUE", "line 2: completed must be true or false"},
      {"1,,,100,200,60,0,x,", "line 2: completed must be true or false"},
      {good + "\r\n1,,,100,200,60,0," + repeated("é", 201) + ",true",
       "line 3: the label must be at most 200 characters"},
      {"1,,,100,200,60,0,\xff,true", "line 2: the label is not valid UTF-8"},
      {"1,,,100,200,60,0,\"open,true\r\n" + good, "line 2: a quoted field is not closed"},
      {"1,,,100,200,60,0,a\"b,true", "line 2: a quote inside an unquoted field"},
      {"1,,,100,200,60,0,\"a\"b,true", "line 2: text after the closing quote of a field"},
      {good + "\rnext", "line 2: a carriage return without a line feed"},
      // A quoted line end moves the lines on.
      {"1,,,100,200,60,0,\"two\r\nlines\",true\r\n1,,,100,200,0,0,x,true",
       "line 4: the duration must be between 1 second and 24 hours"},
  };
  for (const auto& c : cases) {
    auto read = readSessionsCsv(csvHeader + "\r\n" + c.rows);
    ASSERT_FALSE(read) << c.rows;
    // The message is compared whole, so rewording an error in the reader means changing the table
    // here too.
    EXPECT_EQ(read.error(), c.error) << c.rows;
  }

  const std::string headerError = "line 1: the header must be " + csvHeader;
  // The header must match character for character. An empty file, a blank line before it, "ID" in
  // capitals, an extra column, quotes around the line, or a data row in its place all give the
  // same error.
  for (const std::string& text :
       {std::string(), std::string("\xEF\xBB\xBF"), std::string("\r\n") + csvHeader,
        std::string("ID") + csvHeader.substr(2), csvHeader + ",extra", "\"" + csvHeader + "\"", good}) {
    auto read = readSessionsCsv(text);
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.error(), headerError) << text;
  }
}

// Keys are checked as strictly as values: an unknown or repeated key is an error, so a misspelt
// name cannot silently fall back to a default. An id must be a whole number or null even though
// its value is not kept.
TEST(SessionFiles, MalformedJsonIsRefusedWholeNamingTheIndex) {
  const std::string good = R"({"startedAt":100,"endedAt":200,"durationSec":60})";
  // Text made of 100000 opening brackets is also unfinished JSON. The expected error still names
  // the session or the label, so the reader has to stop at the first value of the wrong kind
  // instead of following the nesting to the end of the input.
  const std::string deep(100000, '[');
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"{}", "the file must hold a JSON array of sessions"},
      {"5", "the file must hold a JSON array of sessions"},
      {"[1]", "index 0: expected a session object"},
      {"[" + good + ",[]]", "index 1: expected a session object"},
      {deep, "index 0: expected a session object"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"extra":1}])", "index 0: unknown key \"extra\""},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"label":"a","label":"b"}])",
       "index 0: the key \"label\" appears twice"},
      {"[" + good + R"(,{"startedAt":1,"endedAt":2}])", "index 1: durationSec is missing"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1.5}])",
       "index 0: the duration must be a whole number of seconds"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":"60"}])",
       "index 0: the duration must be a whole number of seconds"},
      {R"([{"startedAt":null,"endedAt":2,"durationSec":1}])",
       "index 0: the start must be a whole number of seconds"},
      {R"([{"startedAt":18446744073709551615,"endedAt":2,"durationSec":1}])",
       "index 0: the start must be a whole number of seconds"},
      {R"([{"startedAt":1,"endedAt":true,"durationSec":1}])",
       "index 0: the end must be a whole number of seconds"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"plannedSec":{}}])",
       "index 0: the planned time must be a whole number of seconds"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":0}])",
       "index 0: the duration must be between 1 second and 24 hours"},
      {R"([{"startedAt":3,"endedAt":2,"durationSec":1}])", "index 0: the end must not be before the start"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"label":5}])", "index 0: the label must be a string"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"label":)" + deep,
       "index 0: the label must be a string"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"label":")" + repeated("🎧", 201) + "\"}]",
       "index 0: the label must be at most 200 characters"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"completed":"yes"}])",
       "index 0: completed must be true or false"},
      {R"([{"startedAt":1,"endedAt":2,"durationSec":1,"id":"a"}])", "index 0: the id must be a whole number"},
  };
  for (const auto& c : cases) {
    auto read = readSessionsJson(c.text);
    // Some inputs are over 100000 bytes long, so a failure message shows just their first 100.
    ASSERT_FALSE(read) << c.text.substr(0, 100);
    EXPECT_EQ(read.error(), c.error) << c.text.substr(0, 100);
  }

  // Broken JSON: the parser's own words, with the line and column, but not
  // the token it stopped in (which may be long, or not UTF-8).
  const std::string notValid = "the file is not valid JSON: parse error at ";
  // Columns count from 1. `good` is 48 characters, so "[" + good + "]" ends at column 50, a space
  // follows, and the second "[" is at 52. In the last case 11 characters come before the run of
  // 100000 letters, which puts the byte FF at column 100012.
  const struct {
    std::string text;
    std::string error;
  } broken[] = {
      {"",
       "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or "
       "a literal"},
      {"[" + good + ",\n  x]", "line 2, column 3: syntax error while parsing value - invalid literal"},
      {"[" + good + "] []",
       "line 1, column 52: syntax error while parsing value - unexpected '['; expected end of input"},
      {R"([{"label":")" + std::string(100000, 'a') + "\xff\"}]",
       "line 1, column 100012: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
  };
  for (const auto& c : broken) {
    auto read = readSessionsJson(c.text);
    ASSERT_FALSE(read) << c.text.substr(0, 100);
    // Comparing the full message also shows that the 100000 letters of the broken string are not
    // repeated in it.
    EXPECT_EQ(read.error(), notValid + c.error);
  }
}

}  // namespace
}  // namespace velmo
