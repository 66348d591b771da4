#include "app/desktop/command_line.hpp"

#include <array>

namespace velmo {
namespace {

struct Option {
  std::string_view name;
  Invocation::Kind kind;
  std::optional<PageCommand> command;
  std::string_view help;
};

constexpr std::array<Option, 11> kOptions{{
    {"--toggle", Invocation::Kind::PageCommand, PageCommand::Toggle, "start or pause the stopwatch (Space)"},
    {"--start", Invocation::Kind::PageCommand, PageCommand::Start, "start the stopwatch, or keep it running"},
    {"--pause", Invocation::Kind::PageCommand, PageCommand::Pause, "pause the stopwatch, or keep it paused"},
    {"--lap", Invocation::Kind::PageCommand, PageCommand::Lap, "mark a lap (L)"},
    {"--reset", Invocation::Kind::PageCommand, PageCommand::Reset, "end the run, saving it when a minute or longer (R)"},
    {"--compact", Invocation::Kind::PageCommand, PageCommand::Compact, "switch compact mode (M)"},
    {"--show", Invocation::Kind::Show, std::nullopt, "show the window"},
    {"--quit", Invocation::Kind::Quit, std::nullopt, "close Velmo, saving the running record"},
    {"--status", Invocation::Kind::Status, std::nullopt, "print the stopwatch's state; exit 3 when Velmo is not running"},
    {"--watch", Invocation::Kind::Watch, std::nullopt, "print the state at each change and each second while running"},
    {"--help", Invocation::Kind::Help, std::nullopt, "print this help"},
}};

constexpr std::string_view kJsonHelp = "with --status or --watch: print JSON";

}  // namespace

std::expected<Invocation, std::string> parseCommandLine(const std::vector<std::string>& arguments) {
  Invocation invocation;
  std::string chosen;  // the action option already seen
  for (const std::string& argument : arguments) {
    if (argument == "--json") {
      invocation.json = true;
      continue;
    }
    const Option* found = nullptr;
    for (const Option& option : kOptions) {
      if (option.name == argument || (argument == "-h" && option.name == "--help")) found = &option;
    }
    if (found == nullptr) {
      if (argument.starts_with("-")) return std::unexpected("unknown option " + argument);
      return std::unexpected("unexpected argument \"" + argument + "\": Velmo takes options only");
    }
    if (found->kind == Invocation::Kind::Help) return Invocation{.kind = Invocation::Kind::Help};
    if (!chosen.empty()) return std::unexpected(chosen + " and " + argument + " cannot be given together");
    chosen = argument;
    invocation.kind = found->kind;
    if (found->command) invocation.command = *found->command;
  }
  if (invocation.json && invocation.kind != Invocation::Kind::Status && invocation.kind != Invocation::Kind::Watch) {
    return std::unexpected("--json goes with --status or --watch");
  }
  return invocation;
}

std::string usageText() {
  std::string text =
      "Usage: velmo [OPTION]\n"
      "Without an option, opens Velmo or brings its window to the front. With one,\n"
      "tells the running Velmo (starting it when needed) and prints its answer.\n\n";
  const auto row = [&](std::string_view name, std::string_view help) {
    text += "  " + std::string(name) + std::string(12 - name.size(), ' ') + std::string(help) + "\n";
  };
  for (const Option& option : kOptions) row(option.name, option.help);
  row("--json", kJsonHelp);
  text += "\nExit status: 0 done, 1 failed, 2 bad command line, 3 not running (--status, --watch, --quit).\n";
  return text;
}

}  // namespace velmo
