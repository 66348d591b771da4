#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.hpp"
#include "bridge/bridge.hpp"
#include "sqlite_probe.hpp"
#include "time_zone.hpp"

namespace velmo {
namespace {

using testing::querySql;
using testing::StartedApp;

class BridgeCalls : public StartedApp {
 protected:
  std::expected<std::string, std::string> call(std::string_view method, std::string_view args) {
    return bridge.call(method, args);
  }
  std::string sessionCount() { return querySql(dataDir() + "/velmo.db", "SELECT count(*) FROM sessions"); }

  Bridge bridge{app};
};

TEST(BridgeMethods, AllElevenAreBound) {
  EXPECT_EQ(Bridge::methodNames(),
            (std::vector<std::string>{"GetVersion", "SaveSession", "GetSummary", "GetContributions", "GetDailyTotals",
                                      "GetSettings", "SetSetting", "ImportWallpaper", "ListWallpapers",
                                      "EnterMiniWindow", "ExitMiniWindow"}));
}

TEST_F(BridgeCalls, ResultsHaveTheirJsonShapes) {
  const struct {
    std::string_view method, args, result;
  } calls[] = {
      {"GetVersion", "[]", R"("1.0.0")"},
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
  };
  testing::ScopedTimeZone utc("UTC");
  for (const auto& c : calls) {
    auto answer = call(c.method, c.args);
    ASSERT_TRUE(answer) << c.method << " " << c.args << ": " << answer.error();
    EXPECT_EQ(*answer, c.result) << c.method << " " << c.args;
  }
}

TEST_F(BridgeCalls, BadArgumentsAreRefusedBeforeTheMethodRuns) {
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
      {"GetSummary", "{}", "the arguments are not a JSON array"},
      {"GetSummary", "[", "the arguments are not valid JSON"},
      {"GetSummary", "", "the arguments are not valid JSON"},
      {"GetSummary", "[\"\xff\"]", "the arguments are not valid JSON"},
  };
  for (const auto& c : cases) {
    auto answer = call(c.method, c.args);
    ASSERT_FALSE(answer) << c.method << " " << c.args << " gave " << *answer;
    EXPECT_EQ(answer.error(), "error parsing arguments: " + std::string(c.error)) << c.method << " " << c.args;
  }
  EXPECT_EQ(sessionCount(), "0");
  EXPECT_TRUE(port.operations.empty());
}

TEST_F(BridgeCalls, NullArgumentsDecodeToZeroValuesAndEmptySettingValuesAreRefused) {
  EXPECT_EQ(call("GetContributions", "[null]").value(), "[]");
  EXPECT_EQ(call("SaveSession", "[null]").value(),
            R"({"id":1,"startedAt":0,"endedAt":0,"durationSec":0,"plannedSec":0,"label":"","completed":false})");
  EXPECT_EQ(call("SetSetting", R"(["background", null])").error(),
            "the value of setting \"background\" is not a JSON text");
  EXPECT_EQ(call("GetSettings", "[]").value(), "{}");
}

TEST_F(BridgeCalls, FailuresSettleWithTheirOwnText) {
  EXPECT_EQ(call("Launch", "[]").error(), "unknown method: Launch");
  EXPECT_EQ(call("getVersion", "[]").error(), "unknown method: getVersion");

  querySql(dataDir() + "/velmo.db", "DROP TABLE sessions");
  EXPECT_EQ(call("SaveSession", "[{}]").error(), "no such table: sessions");
  EXPECT_EQ(call("GetSummary", "[]").error(), "no such table: sessions");
}

TEST_F(BridgeCalls, HostileInputNeverBringsTheProcessDown) {
  const std::string deep(100000, '[');
  for (const std::string& args : {deep, deep + std::string(100000, ']')}) {
    EXPECT_FALSE(call("GetSummary", args));
  }
  for (const char* days : {"[2147483647]", "[-2147483648]"}) EXPECT_TRUE(call("GetContributions", days)) << days;
  std::ofstream(mediaDir() + "/bad\xff\xfename.png") << "x";
  const std::string inputs[] = {"[1e999999]", "[-0]", "\"[]\"", "null", "[{},{},{}]", std::string("[\0]", 3)};
  for (const std::string& method : Bridge::methodNames()) {
    if (method == "ImportWallpaper") continue;  // would open the dialog
    for (const std::string& args : inputs) (void)call(method, args);
  }
  auto listed = call("ListWallpapers", "[]");
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->starts_with("[{\"name\":\"bad\xef\xbf\xbd\xef\xbf\xbdname.png\"")) << *listed;
}

}  // namespace
}  // namespace velmo
