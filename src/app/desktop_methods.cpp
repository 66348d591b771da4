// The stopwatch mirror and the commands from outside the window.
#include <ctime>

#include "app/app.hpp"
#include "app/desktop/stopwatch_report.hpp"
#include "app/port.hpp"
#include "store/store.hpp"

namespace velmo {

std::expected<void, std::string> App::ReportStopwatch(const std::string& report) {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  return takeReport(report);
}

std::expected<void, std::string> App::takeReport(const std::string& text) {
  auto report = readStopwatchReport(text);
  if (!report) return std::unexpected(report.error());
  if (!mirror.take(*report, StopwatchMirror::Clock::now())) return {};
  bool newPage = false;
  {
    std::scoped_lock guard(readyLock);
    newPage = report->pageId != readyPage;
    if (newPage) readyPage = report->pageId;
  }
  if (newPage) commands.pageReady();
  port->stopwatchChanged();
  return {};
}

void App::sendToPage(PageCommand command, CommandQueue::Ticket ticket) {
  // Only a ready page is sent commands, and a page is ready only once it
  // has reported, which start-up lets through after setting `port`.
  port->sendPageCommand(command, [this, ticket](std::expected<std::string, std::string> answer) {
    if (!answer) {
      commands.applied(ticket, std::unexpected("the page could not apply the command: " + answer.error()));
      return;
    }
    auto taken = takeReport(*answer);
    if (!taken) {
      commands.applied(ticket, std::unexpected(taken.error()));
      return;
    }
    commands.applied(ticket, {});
  });
}

CommandQueue::Ticket App::runCommand(PageCommand command, CommandDone done) {
  return commands.submit(command, std::move(done));
}

bool App::withdrawCommand(CommandQueue::Ticket ticket) { return commands.withdraw(ticket); }

void App::pageLost() {
  {
    std::scoped_lock guard(readyLock);
    readyPage.clear();
  }
  mirror.forgetPage();
  commands.pageLost();
}

StopwatchReading App::stopwatch() const { return mirror.read(StopwatchMirror::Clock::now()); }

std::expected<StopwatchStatus, std::string> App::status() {
  return withStore([&](Store& opened) -> std::expected<StopwatchStatus, std::string> {
    auto summary = opened.GetSummary();
    if (!summary) return std::unexpected(summary.error());
    StopwatchStatus answer{.stopwatch = stopwatch(), .todaySec = summary->TodaySec};
    // The run on the stopwatch is today's focus too, though not yet stored.
    answer.todaySec += answer.stopwatch.elapsedMs / 1000;
    return answer;
  });
}

void App::applyDesktopSettings() {
  auto stored = store->GetSettings();
  Settings settings = stored ? *stored : Settings{};
  for (const auto& [key, fallback] : {std::pair{"panelIcon", "true"}, std::pair{"closeToPanel", "false"}}) {
    const auto found = settings.find(key);
    applyDesktopSetting(key, found != settings.end() ? found->second : fallback);
  }
}

void App::applyDesktopSetting(const std::string& key, const std::string& value) {
  if (key == "panelIcon") port->showPanelIcon(value != "false");
  if (key == "closeToPanel") port->keepRunningWhenClosed(value == "true");
}

}  // namespace velmo
