/*
 * Calls the App the way the page does, by method name with a JSON array of arguments, and compares
 * the JSON or error text that comes back. Errors fall into two groups: arguments that do not
 * decode are refused under a common prefix before the method runs, and failures of the method
 * itself arrive with their own text. Where a refusal must have no effect, the tests also look at
 * the database and at what the fake desktop recorded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.hpp"
#include "bridge/bridge.hpp"
#include "sqlite_probe.hpp"
#include "time_zone.hpp"
#include "velmo/version.hpp"

namespace velmo {
namespace {

using testing::querySql;
using testing::StartedApp;

// The bridge is built on the fixture's App, which belongs to the base class and therefore exists
// before the bridge and outlives it. The App is started in the base's SetUp, so calls made in a
// test body do not wait for start-up.
class BridgeCalls : public StartedApp {
 protected:
  std::expected<std::string, std::string> call(std::string_view method, std::string_view args) {
    return bridge.call(method, args);
  }
  // Counts in the file itself, so a fault in the bridge's own listing cannot hide a stored row.
  std::string sessionCount() { return querySql(dataDir() + "/velmo.db", "SELECT count(*) FROM sessions"); }

  Bridge bridge{app};
};

TEST(BridgeMethods, AllAreBoundAndThoseDrivingTheWindowOrADialogRunInOrder) {
  // Compares the whole list with its order, so a method that is added, renamed or moved has to be
  // changed here too.
  EXPECT_EQ(Bridge::methodNames(),
            (std::vector<std::string>{"GetVersion", "SaveSession", "GetSummary", "GetContributions", "GetDailyTotals",
                                      "GetSettings", "SetSetting", "ImportWallpaper", "ListWallpapers",
                                      "EnterMiniWindow", "ExitMiniWindow", "ListSessions", "ListSessionsWithLabel",
                                      "GetReport", "UpdateSession",
                                      "DeleteSession", "RestoreSession", "GetLabelTotals", "GetRecentLabels",
                                      "ExportSessions", "ImportSessions", "GetRecoveryReport", "GetSyncStatus",
                                      "ChooseSyncFolder", "StopSync", "SetDeviceName", "ReportStopwatch", "GetGlobalShortcut",
                                      "SetGlobalShortcut", "GetMinuteMs", "Notify", "WatchIdle", "TakeIdleStretch"}));
  std::vector<std::string> inOrder;
  // Filtering the full list keeps its order, so the expected names below follow that order as
  // well.
  for (const std::string& method : Bridge::methodNames()) {
    if (Bridge::runsInOrder(method)) inOrder.push_back(method);
  }
  EXPECT_EQ(inOrder, (std::vector<std::string>{"ImportWallpaper", "EnterMiniWindow", "ExitMiniWindow",
                                               "ExportSessions", "ImportSessions", "ChooseSyncFolder", "SetGlobalShortcut"}));
}

TEST_F(BridgeCalls, ResultsHaveTheirJsonShapes) {
  const std::string version = "\"" + std::string(kVersion) + "\"";
  // The rows run in order on one App, and later answers build on earlier calls. The first session
  // asks for id 5 but is stored as 1. The report adds 90 + 0 + 60 = 150 seconds over three
  // sessions on one day, which meets the goal of 60 once. The update then gives session 1 an end
  // of 15 + 5 = 20 and ignores the end, plan and completion it was sent, so the label totals that
  // follow show 5 seconds for it. The restore sends back exactly what the delete returned.
  const struct {
    std::string_view method, args, result;
  } calls[] = {
      {"GetVersion", "[]", version},
      {"GetSummary", "[]", R"({"todaySec":0,"weekSec":0,"monthSec":0,"totalSec":0,"sessions":0,"streakDay":0})"},
      {"GetContributions", "[365]", "[]"},
      {"GetDailyTotals", "[0, 10]", "[]"},
      {"GetSettings", "[]", "{}"},
      {"ListWallpapers", "[]", "[]"},
      {"ImportWallpaper", "[]", R"({"name":"","url":""})"},
      {"SaveSession", R"([{"id":5,"startedAt":10,"endedAt":100,"durationSec":90,"plannedSec":0,"label":"x","completed":false}])",
       R"({"id":1,"startedAt":10,"endedAt":100,"durationSec":90,"plannedSec":0,"label":"x","completed":false})"},
      {"SaveSession", R"([{"completed":true,"startedAt":20,"extra":[1,2]}])",
       R"({"id":2,"startedAt":20,"endedAt":0,"durationSec":0,"plannedSec":0,"label":"","completed":true})"},
      {"GetDailyTotals", "[10, 20]", R"([{"date":"1970-01-01","seconds":90}])"},
      {"SetSetting", R"(["timerAnimation", "false"])", "null"},
      {"SetSetting", R"(["timerAnimation", "true"])", "null"},
      {"SetSetting", R"(["background", "{\"kind\":\"preset\",\"value\":\"lofi-cafe\"}"])", "null"},
      {"GetSettings", "[]", R"({"background":{"kind":"preset","value":"lofi-cafe"},"timerAnimation":true})"},
      {"EnterMiniWindow", "[]", "null"},
      {"ExitMiniWindow", "[]", "null"},
      {"SaveSession", R"([{"startedAt":30,"endedAt":100,"durationSec":60,"label":"read"}])",
       R"({"id":3,"startedAt":30,"endedAt":100,"durationSec":60,"plannedSec":0,"label":"read","completed":false})"},
      {"ListSessions", "[0, 100, 2]",
       R"([{"id":3,"startedAt":30,"endedAt":100,"durationSec":60,"plannedSec":0,"label":"read","completed":false},)"
       R"({"id":2,"startedAt":20,"endedAt":0,"durationSec":0,"plannedSec":0,"label":"","completed":true}])"},
      {"ListSessions", "[0, 10, 1000]", "[]"},
      {"ListSessionsWithLabel", R"(["read", 0, 100, 5])",
       R"([{"id":3,"startedAt":30,"endedAt":100,"durationSec":60,"plannedSec":0,"label":"read","completed":false}])"},
      {"GetReport", "[0, 100, 60]",
       R"({"totalSec":150,"sessions":3,"days":1,"dailyAverageSec":150,"goalDays":1,"labels":[)"
       R"({"label":"x","seconds":90,"sessions":1},{"label":"read","seconds":60,"sessions":1},)"
       R"({"label":"","seconds":0,"sessions":1}]})"},
      {"UpdateSession", R"([{"id":1,"startedAt":15,"endedAt":0,"durationSec":5,"plannedSec":9,"label":"x y","completed":true}])",
       R"({"id":1,"startedAt":15,"endedAt":20,"durationSec":5,"plannedSec":0,"label":"x y","completed":false})"},
      {"GetLabelTotals", "[0, 100]",
       R"([{"label":"read","seconds":60,"sessions":1},{"label":"x y","seconds":5,"sessions":1}])"},
      {"GetLabelTotals", "[100, 0]", "[]"},
      {"GetRecentLabels", "[1]", R"(["read"])"},
      {"DeleteSession", "[1]",
       R"({"id":1,"startedAt":15,"endedAt":20,"durationSec":5,"plannedSec":0,"label":"x y","completed":false})"},
      {"RestoreSession", R"([{"id":1,"startedAt":15,"endedAt":20,"durationSec":5,"plannedSec":0,"label":"x y","completed":false}])",
       R"({"id":1,"startedAt":15,"endedAt":20,"durationSec":5,"plannedSec":0,"label":"x y","completed":false})"},
      {"ExportSessions", R"(["csv"])", "null"},  // the dialogs answer "cancelled"
      {"ImportSessions", "[]", "null"},
      {"GetRecoveryReport", "[]", "null"},
      {"ReportStopwatch",
       R"(["{\"pageId\":\"p\",\"seq\":1,\"state\":\"idle\",\"accumulatedMs\":0,\"runningForMs\":0,\"laps\":0,\"label\":\"\",\"compact\":false}"])",
       "null"},
      {"GetMinuteMs", "[]", "60000"},
      {"Notify", R"(["goal", "Daily goal reached", "4 h today", ["keep-going"]])", "null"},
      {"WatchIdle", "[15, 1]", "true"},
      {"TakeIdleStretch", "[]", "null"},
  };
  // The sessions start seconds after the epoch. In a zone west of UTC they would fall on
  // 1969-12-31 and the daily totals would name another date.
  testing::ScopedTimeZone utc("UTC");
  for (const auto& c : calls) {
    auto answer = call(c.method, c.args);
    // Stops at the first failure, as the rows after it rely on what this call stored.
    ASSERT_TRUE(answer) << c.method << " " << c.args << ": " << answer.error();
    EXPECT_EQ(*answer, c.result) << c.method << " " << c.args;
  }
}

TEST_F(BridgeCalls, WallpaperListGivesEachPicturesAddressInNameOrder) {
  // Written in the opposite order to the expected list, so the order cannot simply be that of
  // creation.
  std::ofstream(mediaDir() + "/b.png") << "hi";
  std::ofstream(mediaDir() + "/a.jpg") << "abc";
  const auto listed = call("ListWallpapers", "[]");
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, R"([{"name":"a.jpg","url":"app://velmo/wallpapers/a.jpg"},)"
                     R"({"name":"b.png","url":"app://velmo/wallpapers/b.png"}])");
}

TEST_F(BridgeCalls, BadArgumentsAreRefusedBeforeTheMethodRuns) {
  // Arguments are numbered from 1, and the text names the field or list item at fault. Numbers are
  // not converted: 1.0 is refused though it is whole, and "365" though it looks like a number.
  // 2147483648 is one more than a 32-bit integer holds, and 18446744073709551615 is beyond a
  // signed 64-bit one. A null still counts as an argument, so a method that takes none refuses it.
  const struct {
    std::string_view method, args, error;
  } cases[] = {
      {"GetContributions", R"(["365"])", "argument 1: expected an integer, got a string"},
      {"GetContributions", "[36.5]", "argument 1: expected an integer, got the number 36.5"},
      {"GetContributions", "[2147483648]", "argument 1: 2147483648 is out of range for this integer"},
      {"GetContributions", "[true]", "argument 1: expected an integer, got a boolean"},
      {"GetContributions", "[]", "expected 1 argument, got 0"},
      {"GetDailyTotals", "[1]", "expected 2 arguments, got 1"},
      {"GetDailyTotals", "[1, 18446744073709551615]", "argument 2: 18446744073709551615 is out of range for this integer"},
      {"GetVersion", "[1]", "expected 0 arguments, got 1"},
      {"EnterMiniWindow", "[null]", "expected 0 arguments, got 1"},
      {"SaveSession", R"(["session"])", "argument 1: expected an object, got a string"},
      {"SaveSession", R"([{"startedAt":"today"}])", "argument 1: startedAt: expected an integer, got a string"},
      {"SaveSession", R"([{"completed":1}])", "argument 1: completed: expected a boolean, got a number"},
      {"SaveSession", R"([{"label":7}])", "argument 1: label: expected a string, got a number"},
      {"SetSetting", R"([1, "true"])", "argument 1: expected a string, got a number"},
      {"SetSetting", R"(["a", {"b":1}])", "argument 2: expected a string, got an object"},
      {"ListSessions", "[0, 10]", "expected 3 arguments, got 2"},
      {"ListSessions", "[0, 10, 2147483648]", "argument 3: 2147483648 is out of range for this integer"},
      {"ListSessions", R"([0, "10", 5])", "argument 2: expected an integer, got a string"},
      {"UpdateSession", "[]", "expected 1 argument, got 0"},
      {"UpdateSession", R"([{"id":1.5}])", "argument 1: id: expected an integer, got the number 1.5"},
      {"UpdateSession", R"([[1]])", "argument 1: expected an object, got an array"},
      {"DeleteSession", R"(["1"])", "argument 1: expected an integer, got a string"},
      {"DeleteSession", "[1, 2]", "expected 1 argument, got 2"},
      {"RestoreSession", R"([{"label":false}])", "argument 1: label: expected a string, got a boolean"},
      {"GetLabelTotals", "[1.0, 2]", "argument 1: expected an integer, got the number 1.0"},
      {"ListSessionsWithLabel", "[0, 0, 10, 5]", "argument 1: expected a string, got a number"},
      {"ListSessionsWithLabel", R"(["a", 0, 10])", "expected 4 arguments, got 3"},
      {"GetReport", "[0, 10]", "expected 3 arguments, got 2"},
      {"GetReport", R"([0, 10, "3600"])", "argument 3: expected an integer, got a string"},
      {"GetRecentLabels", "[true]", "argument 1: expected an integer, got a boolean"},
      {"ExportSessions", "[1]", "argument 1: expected a string, got a number"},
      {"ExportSessions", "[]", "expected 1 argument, got 0"},
      {"ImportSessions", R"(["a.csv"])", "expected 0 arguments, got 1"},
      {"GetRecoveryReport", "[0]", "expected 0 arguments, got 1"},
      {"Notify", R"(["a", "b", "c", "keep-going"])", "argument 4: expected an array, got a string"},
      {"Notify", R"(["a", "b", "c", [1]])", "argument 4: item 1: expected a string, got a number"},
      {"GetSummary", "{}", "the arguments are not a JSON array"},
      {"GetSummary", "[", "the arguments are not valid JSON"},
      {"GetSummary", "", "the arguments are not valid JSON"},
      {"GetSummary", "[\"\xff\"]", "the arguments are not valid JSON"},
  };
  for (const auto& c : cases) {
    auto answer = call(c.method, c.args);
    ASSERT_FALSE(answer) << c.method << " " << c.args << " gave " << *answer;
    // The prefix marks errors found while decoding; errors from the methods themselves come
    // without it.
    EXPECT_EQ(answer.error(), "error parsing arguments: " + std::string(c.error)) << c.method << " " << c.args;
  }
  // Some of the refused calls would have stored a session, changed the window or opened a dialog.
  // No row and no recorded request shows that none of them got that far.
  EXPECT_EQ(sessionCount(), "0");
  EXPECT_TRUE(port.operations.empty());
  EXPECT_TRUE(port.saveRequests.empty());
  EXPECT_TRUE(port.requests.empty());
}

TEST_F(BridgeCalls, OutOfRangeValuesAreRefusedWithClearTexts) {
  // Becomes session 1, which the update and restore rows below refer to; id 9 stays unused.
  ASSERT_TRUE(call("SaveSession", R"([{"startedAt":10,"endedAt":100,"durationSec":90}])"));
  // These arguments decode well, so the texts come from the methods, without the prefix. Limits
  // are tried just outside their ends, such as 0 and 1001 for 1 to 1000. The null format decodes
  // to an empty string and fails as an unknown format. The start of 9223372036854775807 is the
  // largest 64-bit value, to which no duration could be added without overflow.
  const struct {
    std::string_view method, args, error;
  } cases[] = {
      {"ListSessions", "[0, 10, 0]", "the limit must be between 1 and 1000"},
      {"ListSessions", "[0, 10, 1001]", "the limit must be between 1 and 1000"},
      {"ListSessionsWithLabel", R"(["a", 0, 10, 0])", "the limit must be between 1 and 1000"},
      {"GetReport", "[0, 10, -1]", "the daily goal must be between 0 and 86400 seconds"},
      {"GetReport", "[0, 10, 86401]", "the daily goal must be between 0 and 86400 seconds"},
      {"GetRecentLabels", "[0]", "the limit must be between 1 and 100"},
      {"Notify", R"(["a", "b", "c", ["dance"]])", "unknown notification button: dance"},
      {"Notify", R"(["", "b", "c", []])", "the notification id must be 1 to 100 bytes"},
      {"WatchIdle", "[-1, 0]", "the idle time must be between 0 and 1440 minutes"},
      {"GetRecentLabels", "[101]", "the limit must be between 1 and 100"},
      {"ExportSessions", R"(["CSV"])", R"(the format must be "csv" or "json")"},
      {"ExportSessions", "[null]", R"(the format must be "csv" or "json")"},
      {"UpdateSession", R"([{"id":1,"startedAt":10,"durationSec":0}])", "the duration must be between 1 second and 24 hours"},
      {"UpdateSession", R"([{"id":1,"startedAt":10,"durationSec":86401}])",
       "the duration must be between 1 second and 24 hours"},
      {"UpdateSession", R"([{"id":1,"startedAt":9223372036854775807,"durationSec":60}])",
       "the start must not be in the future"},
      {"UpdateSession", R"([{"id":9,"startedAt":10,"durationSec":60}])", "no session with id 9"},
      {"DeleteSession", "[9]", "no session with id 9"},
      {"RestoreSession", R"([{"id":1,"startedAt":10,"durationSec":60}])", "a session with id 1 already exists"},
      {"RestoreSession", R"([{"id":2,"startedAt":10,"durationSec":-1}])",
       "the duration must be between 1 second and 24 hours"},
  };
  for (const auto& c : cases) {
    auto answer = call(c.method, c.args);
    ASSERT_FALSE(answer) << c.method << " " << c.args << " gave " << *answer;
    EXPECT_EQ(answer.error(), c.error) << c.method << " " << c.args;
  }
  // Labels are counted in characters (code points), not bytes.
  const auto withLabel = [](const std::string& label) {
    // Uses the id, start and duration session 1 already has, so an accepted update changes nothing
    // but the label.
    return R"([{"id":1,"startedAt":10,"durationSec":90,"label":")" + label + R"("}])";
  };
  std::string longest;
  // Each of these characters is one code point but four bytes in UTF-8, so the label is 200
  // characters and 800 bytes long; a limit counted in bytes would refuse it.
  for (int i = 0; i < 200; ++i) longest += "🎧";
  for (const char* method : {"UpdateSession", "RestoreSession"}) {
    // One character over the limit. Session 1 exists, so a restore would be refused anyway; the
    // expected text shows that the label is checked first.
    EXPECT_EQ(call(method, withLabel(longest + "a")).error(), "the label must be at most 200 characters") << method;
  }
  // Exactly 200 characters and none at all are both allowed.
  EXPECT_TRUE(call("UpdateSession", withLabel(longest)));
  EXPECT_TRUE(call("UpdateSession", withLabel("")));
  // One row with its first start and duration: the refused calls neither changed it nor added
  // another.
  EXPECT_EQ(querySql(dataDir() + "/velmo.db", "SELECT group_concat(id || ':' || started_at || '+' || duration_sec) "
                                              "FROM sessions"),
            "1:10+90");
  // An unknown export format must be refused before the save dialog opens.
  EXPECT_TRUE(port.saveRequests.empty());
}

TEST_F(BridgeCalls, NullArgumentsDecodeToZeroValuesAndEmptySettingValuesAreRefused) {
  // A null becomes 0 for an integer.
  EXPECT_EQ(call("GetContributions", "[null]").value(), "[]");
  // A null object gives a session with all fields at their defaults. Saving accepts its duration
  // of 0, which an update would refuse.
  EXPECT_EQ(call("SaveSession", "[null]").value(),
            R"({"id":1,"startedAt":0,"endedAt":0,"durationSec":0,"plannedSec":0,"label":"","completed":false})");
  // A null string becomes an empty one, and that is not a JSON text. The settings read next stay
  // empty, so nothing was stored.
  EXPECT_EQ(call("SetSetting", R"(["background", null])").error(),
            "the value of setting \"background\" is not a JSON text");
  EXPECT_EQ(call("GetSettings", "[]").value(), "{}");
}

TEST_F(BridgeCalls, FailuresSettleWithTheirOwnText) {
  EXPECT_EQ(call("Launch", "[]").error(), "unknown method: Launch");
  // Method names are matched with their case, so a small first letter makes the name unknown.
  EXPECT_EQ(call("getVersion", "[]").error(), "unknown method: getVersion");

  // Removes the table behind the App's back, so its next statement fails inside SQLite. The
  // message must reach the caller unchanged, for writes and reads alike.
  querySql(dataDir() + "/velmo.db", "DROP TABLE sessions");
  EXPECT_EQ(call("SaveSession", "[{}]").error(), "no such table: sessions");
  EXPECT_EQ(call("GetSummary", "[]").error(), "no such table: sessions");
}

TEST_F(BridgeCalls, HostileInputNeverBringsTheProcessDown) {
  // Tried once unclosed and once closed. The closed form is well-formed JSON, so balanced brackets
  // alone must not get it through, and a parser that recursed at each level could run out of
  // stack.
  const std::string deep(100000, '[');
  for (const std::string& args : {deep, deep + std::string(100000, ']')}) {
    EXPECT_FALSE(call("GetSummary", args));
  }
  // The two ends of the 32-bit range decode well, so the method has to cope with them in its day
  // arithmetic; both must succeed.
  for (const char* days : {"[2147483647]", "[-2147483648]"}) EXPECT_TRUE(call("GetContributions", days)) << days;
  // The bytes 0xFF and 0xFE never occur in UTF-8, yet a Linux file name may hold them.
  std::ofstream(mediaDir() + "/bad\xff\xfename.png") << "x";
  // The explicit length of 3 keeps the zero byte and the bracket after it; built from the literal
  // alone, the string would end after the first bracket. The number 1e999999 is too large for a
  // double.
  const std::string inputs[] = {"[1e999999]", "[-0]", "\"[]\"", "null", "[{},{},{}]", std::string("[\0]", 3)};
  for (const std::string& method : Bridge::methodNames()) {
    if (method == "ImportWallpaper") continue;  // would open the dialog
    // The answers are ignored, since methods differ in what they accept; the check is that each
    // call returns.
    for (const std::string& args : inputs) (void)call(method, args);
  }
  // Also shows that the App still answers after all the calls above.
  auto listed = call("ListWallpapers", "[]");
  ASSERT_TRUE(listed);
  // JSON text has to be UTF-8, so each of the two bad bytes appears as the replacement character
  // U+FFFD, whose bytes are EF BF BD.
  EXPECT_TRUE(listed->starts_with("[{\"name\":\"bad\xef\xbf\xbd\xef\xbf\xbdname.png\"")) << *listed;
}

}  // namespace
}  // namespace velmo
