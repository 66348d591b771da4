// The stopwatch mirror and the commands from outside the window.
#include <ctime>
#include <nlohmann/json.hpp>

#include "app/app.hpp"
#include "app/desktop/stopwatch_report.hpp"
#include "app/formats/setting_value.hpp"
#include "app/port.hpp"
#include "store/store.hpp"

namespace velmo {

// The pass stays in scope until takeReport returns, so the whole report is handled under one
// admission.
std::expected<void, std::string> App::ReportStopwatch(const std::string& report) {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  return takeReport(report);
}

// Shared by ReportStopwatch and the answer callback in sendToPage. When the same report arrives by
// both ways, the mirror refuses the second one for its equal seq, and that call returns success
// without notifying the port again.
std::expected<void, std::string> App::takeReport(const std::string& text) {
  auto report = readStopwatchReport(text);
  if (!report) return std::unexpected(report.error());
  if (!mirror.take(*report, StopwatchMirror::Clock::now())) return {};
  bool newPage = false;
  {
    // The lock covers only the compare and the store. It is released before the queue and the port
    // are called, so neither runs while readyLock is held.
    std::scoped_lock guard(readyLock);
    newPage = report->pageId != readyPage;
    if (newPage) readyPage = report->pageId;
  }
  // Reached once per page load: the first kept report carries a pageId that differs from
  // readyPage, and later ones match it.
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
    // The page's answer is itself a stopwatch report. It goes into the mirror before the ticket is
    // settled, so whoever waits on the command does not read the state from before it. A stale
    // report still counts as success here.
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

// Clearing readyPage makes the next kept report count as a new page. The mirror must also refuse
// late reports of the lost page, or one of them could mark that page as ready again. The last
// reading itself stays in the mirror.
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
    // A paused run counts as well as a running one. With 7200 stored seconds and 90500 ms on the
    // stopwatch the sum is 7290, because the division drops the fraction.
    StopwatchStatus answer{.stopwatch = stopwatch(), .todaySec = summary->TodaySec};
    // The run on the stopwatch is today's focus too, though not yet stored.
    answer.todaySec += answer.stopwatch.elapsedMs / 1000;
    return answer;
  });
}

// Uses store and port directly, so both must be set before this call. If the settings cannot be
// read, an empty set stands in: no shortcut is bound, the panel icon is shown and closing does not
// keep the program running.
void App::applyDesktopSettings() {
  auto stored = store->GetSettings();
  Settings settings = stored ? *stored : Settings{};
  if (const auto found = settings.find("globalShortcut"); found != settings.end()) {
    const nlohmann::json key = nlohmann::json::parse(found->second, nullptr, false);
    if (key.is_string() && !key.get<std::string>().empty()) {
      std::scoped_lock guard(shortcutLock);
      // The outcome is kept even when the key could not be bound, so that GetGlobalShortcut can
      // report the stored accelerator together with the reason.
      shortcut = bindShortcut(key.get<std::string>());
    }
  }
  for (const auto& [key, fallback] : {std::pair{"panelIcon", "true"}, std::pair{"closeToPanel", "false"}}) {
    const auto found = settings.find(key);
    applyDesktopSetting(key, found != settings.end() ? found->second : fallback);
  }
}

void App::applyDesktopSetting(const std::string& key, const std::string& value) {
  // The two tests lean opposite ways on unexpected text: anything but "false" shows the icon,
  // while only an exact "true" keeps the program running. Other keys are ignored.
  if (key == "panelIcon") port->showPanelIcon(value != "false");
  if (key == "closeToPanel") port->keepRunningWhenClosed(value == "true");
}

// Leaves `shortcut` untouched; the caller decides whether the outcome replaces it. An empty
// accelerator that the port accepts is reported as "off".
ShortcutStatus App::bindShortcut(const std::string& accelerator) {
  const ShortcutGrab grab = port->bindGlobalShortcut(accelerator);
  switch (grab.result) {
    case ShortcutGrab::Result::Bound:
      return {accelerator, accelerator.empty() ? "off" : "active", ""};
    case ShortcutGrab::Result::Taken:
      return {accelerator, "taken", grab.message};
    case ShortcutGrab::Result::Invalid:
      return {accelerator, "invalid", grab.message};
    case ShortcutGrab::Result::Unavailable:
      break;
  }
  return {accelerator, "unavailable", grab.message};
}

std::expected<ShortcutStatus, std::string> App::GetGlobalShortcut() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  std::scoped_lock guard(shortcutLock);
  if (shortcut.state == "off" && shortcut.accelerator.empty()) {
    // Off, but say whether this desktop could bind one at all.
    const ShortcutGrab probe = port->bindGlobalShortcut("");
    if (probe.result == ShortcutGrab::Result::Unavailable) return ShortcutStatus{"", "unavailable", probe.message};
  }
  return shortcut;
}

std::expected<ShortcutStatus, std::string> App::SetGlobalShortcut(const std::string& accelerator) {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  std::scoped_lock guard(shortcutLock);
  ShortcutStatus tried = bindShortcut(accelerator);
  if (tried.state != "active" && tried.state != "off") return tried;  // the old binding stands
  // Stored as a quoted JSON string because applyDesktopSettings parses it back as JSON; bare
  // accelerator text would not parse there and would be ignored.
  auto stored = withStore(
      [&](Store& opened) { return opened.SetSetting("globalShortcut", nlohmann::json(accelerator).dump()); });
  if (!stored) return std::unexpected(stored.error());
  shortcut = tried;
  return shortcut;
}

}  // namespace velmo
