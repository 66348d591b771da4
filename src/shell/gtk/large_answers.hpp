#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmo::gtk {

// Answers too large to hand over as a JavaScript string. Building that
// string in this process costs seconds for a list of large wallpapers (it is
// converted and copied several times), so such an answer waits here and the
// page fetches it from the app's own origin, which WebKit streams as bytes.
// Main thread only.
class LargeAnswers {
 public:
  // From this size on an answer goes by fetch.
  static constexpr std::size_t kThreshold = 256 * 1024;
  // The path prefix the page fetches them under.
  static constexpr const char* kPathPrefix = ".answers/";

  // Keeps `json` and returns the one-time, unguessable name to fetch it by.
  std::string keep(std::string json);
  // The answer of that name, removed from the store; nothing when there is
  // none (fetched already, or never kept).
  std::optional<std::string> take(std::string_view name);

 private:
  // A page reloaded before it fetched leaves its answer behind: only the
  // newest few are kept.
  static constexpr std::size_t kMaxKept = 8;

  // Each answer under its name.
  std::deque<std::pair<std::string, std::string>> kept_;
};

// The one store of the process's one window.
LargeAnswers& largeAnswers();

}  // namespace velmo::gtk
