#pragma once

#include <optional>
#include <string_view>

namespace velmo {

// The stopwatch actions that come from outside the window. Each is carried
// out by the page exactly as its key there does.
enum class PageCommand { Toggle, Start, Pause, Lap, Reset, Compact };

// The name the page knows the action by ("toggle", "lap", ...).
std::string_view commandName(PageCommand command);
std::optional<PageCommand> commandNamed(std::string_view name);

}  // namespace velmo
