// The stopwatch mirror, the command line and the commands from outside the
// window, on a fake desktop.
#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <ctime>

#include "app/desktop/command_line.hpp"
#include "app/desktop/status_text.hpp"
#include "app/desktop/stopwatch_mirror.hpp"
#include "app_fixture.hpp"

namespace velmo {
namespace {

using namespace std::chrono_literals;
using Kind = Invocation::Kind;

// Builds the JSON a page would send. Nothing is escaped, so page, state and label must be plain
// text without quotes or backslashes.
std::string report(const std::string& page, int seq, const std::string& state, std::int64_t accumulatedMs = 0,
                   std::int64_t runningForMs = 0, const std::string& label = "") {
  return R"({"pageId":")" + page + R"(","seq":)" + std::to_string(seq) + R"(,"state":")" + state +
         R"(","accumulatedMs":)" + std::to_string(accumulatedMs) + R"(,"runningForMs":)" +
         std::to_string(runningForMs) + R"(,"laps":0,"label":")" + label + R"(","compact":false})";
}

TEST(CommandLine, EachOptionAndEachMistake) {
  struct Row {
    std::vector<std::string> args;
    Kind kind;
    bool json = false;
  };
  // Rows that leave out json expect false. The rows also fix that --json may come before the
  // option it belongs to, and that --help wins even when an unknown option follows it.
  for (const Row& row : std::vector<Row>{{{}, Kind::Open},
                                          {{"--toggle"}, Kind::PageCommand},
                                          {{"--status"}, Kind::Status},
                                          {{"--status", "--json"}, Kind::Status, true},
                                          {{"--json", "--watch"}, Kind::Watch, true},
                                          {{"--show"}, Kind::Show},
                                          {{"--quit"}, Kind::Quit},
                                          {{"-h"}, Kind::Help},
                                          {{"--help", "--nonsense"}, Kind::Help}}) {
    const auto parsed = parseCommandLine(row.args);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->kind, row.kind);
    EXPECT_EQ(parsed->json, row.json);
  }
  for (const auto& [name, command] : std::vector<std::pair<std::string, PageCommand>>{
           {"--toggle", PageCommand::Toggle}, {"--start", PageCommand::Start}, {"--pause", PageCommand::Pause},
           {"--lap", PageCommand::Lap}, {"--reset", PageCommand::Reset}, {"--compact", PageCommand::Compact}}) {
    EXPECT_EQ(parseCommandLine({name})->command, command) << name;
    // An option the parser knows must also appear in the usage text, so adding one means updating
    // both.
    EXPECT_NE(usageText().find(name), std::string::npos) << name;
  }
  for (const auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--frobnicate"}, "unknown option --frobnicate"},
           {{"report.txt"}, "unexpected argument \"report.txt\""},
           {{"--toggle", "--lap"}, "--toggle and --lap cannot be given together"},
           {{"--toggle", "--json"}, "--json goes with --status or --watch"}}) {
    const auto parsed = parseCommandLine(args);
    ASSERT_FALSE(parsed) << args[0];
    // Looks for the text inside the error, so the full message may say more.
    EXPECT_NE(parsed.error().find(error), std::string::npos) << parsed.error();
  }
}

TEST(StatusText, LinesAndJson) {
  // The part second is dropped, not rounded: 1513999 ms is 1513 whole seconds, or 25 minutes and
  // 13 seconds.
  EXPECT_EQ(statusLine({.state = StopwatchState::Running, .elapsedMs = 1513999, .label = "Writing the report"}),
            "running 0:25:13 Writing the report");
  EXPECT_EQ(statusLine({.state = StopwatchState::Paused, .elapsedMs = 600000}), "paused 0:10:00");
  EXPECT_EQ(statusLine({.state = StopwatchState::Idle}), "idle");
  // A line break in the label becomes a space, which keeps the status on one line. 36000000 ms is
  // exactly ten hours.
  EXPECT_EQ(statusLine({.state = StopwatchState::Paused, .elapsedMs = 36000000, .label = "two\nlines"}),
            "paused 10:00:00 two lines");
  // Unlike the text line, the JSON keeps milliseconds, and it is still complete when laps and
  // compact have their defaults.
  EXPECT_EQ(statusJson({.stopwatch = {.state = StopwatchState::Running, .elapsedMs = 1513000, .label = "Writing"},
                        .todaySec = 7260}),
            R"({"state":"running","elapsedMs":1513000,"laps":0,"label":"Writing","todaySec":7260,"compact":false})");
}

TEST(StopwatchMirror, RunsOnItsOwnClockAndKeepsOnlyNewerReports) {
  StopwatchMirror mirror;
  const auto t0 = StopwatchMirror::Clock::now();
  // The run stands at 1000 + 500 = 1500 ms when the report is taken at t0. Two seconds later the
  // mirror reads 3500 without another report.
  ASSERT_TRUE(mirror.take(*readStopwatchReport(report("a", 2, "running", 1000, 500)), t0));
  EXPECT_EQ(mirror.read(t0 + 2s).elapsedMs, 3500);
  // The same change arriving the other way, and an older one: both ignored.
  EXPECT_FALSE(mirror.take(*readStopwatchReport(report("a", 2, "paused", 1500)), t0 + 3s));
  // Sequence 2 is already taken, so a second 2 and a 1 both fail, whatever state they carry.
  EXPECT_FALSE(mirror.take(*readStopwatchReport(report("a", 1, "idle")), t0 + 3s));
  EXPECT_EQ(mirror.read(t0 + 3s).state, StopwatchState::Running);
  // A gone page's late report never comes back; the next page starts its own count.
  mirror.forgetPage();
  // Sequence 9 is higher than the last one taken, so only the forgotten page id can be the reason
  // for refusal.
  EXPECT_FALSE(mirror.take(*readStopwatchReport(report("a", 9, "idle")), t0 + 4s));
  // Sequence 1 is accepted although page a had reached 2, because numbers are compared within one
  // page.
  ASSERT_TRUE(mirror.take(*readStopwatchReport(report("b", 1, "paused", 4000)), t0 + 4s));
  // A paused run does not advance: six seconds later it still reads 4000.
  EXPECT_EQ(mirror.read(t0 + 10s).elapsedMs, 4000);
}

TEST(StopwatchReport, RefusesWhatIsNotAReport) {
  // In order: an array, a cut-off object, an unknown state, missing fields, a negative time, and
  // 100000 blanks. The failure message shows only the first 80 characters.
  for (const std::string& text : {std::string("[]"), std::string("{"), report("a", 1, "sprinting"),
                                  std::string(R"({"pageId":"a","seq":1})"),
                                  report("a", 1, "running", -5), std::string(100000, ' ')}) {
    EXPECT_FALSE(readStopwatchReport(text)) << text.substr(0, 80);
  }
}

using AppCommands = testing::StartedApp;

TEST_F(AppCommands, WaitForAReadyPageAndGoOneAtATimeInOrder) {
  // Shared with the callbacks: a command still waiting is answered at shutdown, after the test.
  auto answered = std::make_shared<std::vector<std::string>>();
  // The returned callback holds its own copies of the shared list and the name, so it stays valid
  // after the test body has ended.
  const auto note = [&](std::string what) {
    return [answered, what](std::expected<void, std::string> done) {
      answered->push_back(done ? what : what + ": " + done.error());
    };
  };
  app.runCommand(PageCommand::Toggle, note("toggle"));
  app.runCommand(PageCommand::Lap, note("lap"));
  EXPECT_TRUE(port.sentCommands.empty()) << "no page has reported yet";

  // The first report marks the page as ready and releases one queued command.
  ASSERT_TRUE(app.ReportStopwatch(report("p1", 1, "idle")));
  ASSERT_EQ(port.sentCommands, std::vector<std::string>{"toggle"}) << "the second waits for the first's answer";
  // No page answer is scripted, so the fake held this callback. The answer is itself a stopwatch
  // report, and taking it lets lap go out before answerHeld returns. The fake unlocks before it
  // calls back, because sending lap locks the same mutex again.
  port.answerHeld(0, report("p1", 2, "running", 0, 10));
  EXPECT_EQ(*answered, std::vector<std::string>{"toggle"});
  EXPECT_EQ(app.stopwatch().state, StopwatchState::Running) << "answered after the mirror took the page's report";
  ASSERT_EQ(port.sentCommands, (std::vector<std::string>{"toggle", "lap"}));
  // A lower bound, since the report and the answer each change the stopwatch and further notices
  // do no harm.
  EXPECT_GE(port.stopwatchChanges, 2);
}

TEST_F(AppCommands, APageThatGoesAwayFailsOnlyTheCommandItHeldAndTheRestWaitForTheNext) {
  // Shared with the callbacks: a command still waiting is answered at shutdown, after the test.
  auto answered = std::make_shared<std::vector<std::string>>();
  const auto note = [&](std::string what) {
    return [answered, what](std::expected<void, std::string> done) {
      answered->push_back(done ? what : what + " failed");
    };
  };
  ASSERT_TRUE(app.ReportStopwatch(report("p1", 1, "idle")));
  // The page is ready, so toggle is sent at once and held by the fake, while reset and lap queue
  // behind it.
  app.runCommand(PageCommand::Toggle, note("toggle"));
  const auto reset = app.runCommand(PageCommand::Reset, note("reset"));
  app.runCommand(PageCommand::Lap, note("lap"));

  app.pageLost();
  EXPECT_EQ(*answered, std::vector<std::string>{"toggle failed"}) << "never sent twice";
  port.answerHeld(0, report("p1", 2, "running"));  // the gone page's late answer
  EXPECT_EQ(answered->size(), 1u);
  EXPECT_TRUE(app.withdrawCommand(reset)) << "not yet sent: taken back";
  // The report is well formed, so the call succeeds, but a lost page does not count as ready again
  // and lap stays queued.
  ASSERT_TRUE(app.ReportStopwatch(report("p1", 3, "running")));  // the gone page again
  EXPECT_EQ(port.sentCommands.size(), 1u);

  ASSERT_TRUE(app.ReportStopwatch(report("p2", 1, "paused", 5000)));
  // Reset was withdrawn, so lap is the next command out. It is sent once and its answer is held.
  ASSERT_EQ(port.sentCommands, (std::vector<std::string>{"toggle", "lap"}));
  EXPECT_FALSE(app.withdrawCommand(reset));

  // Quitting answers what is still waiting.
  app.runCommand(PageCommand::Compact, note("compact"));
  // Lap is with the page and compact is still queued. Shutdown fails both, in the order they were
  // given.
  app.shutdown();
  EXPECT_EQ(*answered, (std::vector<std::string>{"toggle failed", "lap failed", "compact failed"}));
  app.runCommand(PageCommand::Toggle, note("after"));
  // After shutdown a command is answered with a failure at once instead of being queued.
  EXPECT_EQ(answered->back(), "after failed");
}

TEST_F(AppCommands, StatusAddsTheRunToTodaysStoredFocus) {
  const std::int64_t now = std::time(nullptr);
  // Timed from the current clock because the total under test covers today only.
  ASSERT_TRUE(app.SaveSession({.StartedAt = now - 100, .EndedAt = now - 10, .DurationSec = 90}));
  ASSERT_TRUE(app.ReportStopwatch(report("p1", 1, "paused", 30000, 0, "Writing")));
  const auto status = app.status();
  ASSERT_TRUE(status) << status.error();
  // 90 stored seconds plus the paused run's 30000 ms make 120.
  EXPECT_EQ(status->todaySec, 120);
  EXPECT_EQ(status->stopwatch.label, "Writing");
  EXPECT_FALSE(app.ReportStopwatch("{\"seq\":1}"));
}

TEST_F(AppCommands, ThePortFollowsTheDesktopSettingsFromStartUpOn) {
  EXPECT_EQ(port.desktopSettings, (std::vector<std::string>{"panel icon", "quit when closed"})) << "the defaults";
  ASSERT_TRUE(app.SetSetting("closeToPanel", "true"));
  ASSERT_TRUE(app.SetSetting("panelIcon", "false"));
  // This setting does not concern the desktop, so it adds no entry to the list below.
  ASSERT_TRUE(app.SetSetting("timerAnimation", "false"));
  EXPECT_EQ(port.desktopSettings,
            (std::vector<std::string>{"panel icon", "quit when closed", "keep running when closed", "no panel icon"}));

  // The first App is shut down before a second one starts and reads the stored settings. The new
  // port is declared before the App that uses it, so it is destroyed after it.
  app.shutdown();
  testing::FakePort again;
  App restarted;
  restarted.startup(again);
  // Start-up tells the port about the icon first and closing second, whatever order the settings
  // were changed in.
  EXPECT_EQ(again.desktopSettings, (std::vector<std::string>{"no panel icon", "keep running when closed"}));
  restarted.shutdown();
}

TEST_F(AppCommands, AShortcutIsStoredOnlyOnceBoundAndATakenKeyChangesNothing) {
  // The fake refuses exactly this key and binds others.
  port.takenShortcut = "<Control>space";
  EXPECT_EQ(app.SetGlobalShortcut("<Control><Alt>space")->state, "active");
  const auto taken = app.SetGlobalShortcut("<Control>space");
  EXPECT_EQ(taken->state, "taken");
  EXPECT_EQ(taken->message, "<Control>space is taken");
  // The refused key leaves the earlier one in force, both as reported and as stored.
  EXPECT_EQ(app.GetGlobalShortcut()->accelerator, "<Control><Alt>space");
  // Settings are kept as JSON text, so the quotes are part of the value.
  EXPECT_EQ(app.GetSettings()->at("globalShortcut"), R"("<Control><Alt>space")");

  app.shutdown();
  testing::FakePort again;
  App restarted;
  restarted.startup(again);
  // The shortcut comes ahead of the icon and closing settings at start-up.
  EXPECT_EQ(again.desktopSettings.front(), "shortcut <Control><Alt>space") << "bound again at start-up";
  EXPECT_EQ(restarted.SetGlobalShortcut("")->state, "off");
  EXPECT_EQ(restarted.GetSettings()->at("globalShortcut"), R"("")");
  restarted.shutdown();
}

}  // namespace
}  // namespace velmo
