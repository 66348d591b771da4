/*
 * Translates between page commands and their lower-case names, searching one table in both
 * directions so that the two stay in step.
 */
#include "app/desktop/page_command.hpp"

#include <array>
#include <utility>

namespace velmo {
namespace {

constexpr std::array<std::pair<PageCommand, std::string_view>, 6> kNames{{
    {PageCommand::Toggle, "toggle"},
    {PageCommand::Start, "start"},
    {PageCommand::Pause, "pause"},
    {PageCommand::Lap, "lap"},
    {PageCommand::Reset, "reset"},
    {PageCommand::Compact, "compact"},
}};

}  // namespace

std::string_view commandName(PageCommand command) {
  for (const auto& [each, name] : kNames) {
    if (each == command) return name;
  }
  // Reached only by a value that has no row in the table.
  return "toggle";
}

std::optional<PageCommand> commandNamed(std::string_view name) {
  for (const auto& [each, known] : kNames) {
    if (known == name) return each;
  }
  // Names must match exactly: "Start" finds nothing.
  return std::nullopt;
}

}  // namespace velmo
