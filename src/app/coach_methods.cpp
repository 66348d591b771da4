/*
 * Checks what the page asks for, converts it to the desktop side's types and units, and passes it
 * on. Notify goes straight to the port, while WatchIdle sets up the idle watcher, whose result
 * TakeIdleStretch collects later. The length of a minute is shared state: changing it affects only
 * later WatchIdle calls.
 */
#include <map>

#include "app/app.hpp"
#include "app/coach/actions.hpp"
#include "app/coach/idle_watch.hpp"
#include "app/formats/utf8.hpp"
#include "app/language/translation.hpp"
#include "app/port.hpp"

// What the coach needs from the desktop: notifications and idle time.
namespace velmo {
namespace {

constexpr std::size_t maxNotificationText = 500;  // bytes; titles and bodies are short sentences
// WatchIdle's refusal spells this out as 1440, so the two change together.
constexpr int maxIdleMinutes = 24 * 60;
// The notification IdleWatch sends says "an hour", which holds while this is 60.
constexpr std::int64_t stillFocusingMinutes = 60;

// The buttons a page may ask for, by name, and the actions they activate.
const std::map<std::string, NotificationButton, std::less<>>& buttonsByName() {
  // Built on the first call and kept, so the labels are translated once.
  static const std::map<std::string, NotificationButton, std::less<>> buttons = {
      {"take-break", {translated("Take a break"), actions::kTakeBreak}},
      {"keep-going", {translated("Keep going"), actions::kKeepGoing}},
      {"pause", {translated("Pause"), actions::kToggle}},
  };
  return buttons;
}

}  // namespace

// Zero or a negative value brings back the real minute.
void App::setMinuteMs(std::int64_t ms) { minuteMs = ms > 0 ? ms : 60000; }

std::int64_t App::GetMinuteMs() const { return minuteMs; }

std::expected<void, std::string> App::Notify(const std::string& id, const std::string& title, const std::string& body,
                                             const std::vector<std::string>& buttons) {
  if (id.empty() || id.size() > 100) return std::unexpected("the notification id must be 1 to 100 bytes");
  if (title.size() > maxNotificationText || body.size() > maxNotificationText) {
    return std::unexpected("the notification's title and body must be at most 500 bytes each");
  }
  if (!codePointCount(title) || !codePointCount(body)) return std::unexpected("the notification's text is not valid UTF-8");
  Notification notification{.id = id, .title = title, .body = body};
  // One unknown name refuses the whole notification, before anything is shown.
  for (const std::string& name : buttons) {
    const auto found = buttonsByName().find(name);
    if (found == buttonsByName().end()) return std::unexpected("unknown notification button: " + name);
    notification.buttons.push_back(found->second);
  }
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  port->notify(notification);
  return {};
}

std::expected<bool, std::string> App::WatchIdle(int minutes, std::int64_t runId) {
  if (minutes < 0 || minutes > maxIdleMinutes) return std::unexpected("the idle time must be between 0 and 1440 minutes");
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  // A desktop that cannot report idle time is an ordinary false, not an error.
  if (!idle->available()) return false;
  // With a 60000 ms minute, 5 becomes 300000 ms and the second value 3600000. 0 minutes gives a
  // threshold of 0, which stops the watching.
  idle->watch(minutes * minuteMs, stillFocusingMinutes * minuteMs, runId);
  return true;
}

std::expected<std::optional<IdleStretch>, std::string> App::TakeIdleStretch() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  // Taking empties the slot, so a stretch is handed over once.
  return idle->take();
}

}  // namespace velmo
