/*
 * Turns the program's arguments into one Invocation, or into a sentence saying why they are
 * refused, and writes the help text. Both work from the same option table, so a new row is parsed
 * and listed without further code. --json stands outside the table because it modifies an action
 * instead of being one.
 */
#include "app/desktop/command_line.hpp"

#include <array>

#include "app/language/translation.hpp"

namespace velmo {
namespace {

struct Option {
  std::string_view name;
  Invocation::Kind kind;
  // Set only in rows of kind PageCommand; for the others the Invocation keeps its default command,
  // which then means nothing.
  std::optional<PageCommand> command;
  const char* help;  // for translated()
};

// The count is written out and must match the rows: one too large would leave a row with an empty
// name and null help.
constexpr std::array<Option, 11> kOptions{{
    {"--toggle", Invocation::Kind::PageCommand, PageCommand::Toggle,
     // TRANSLATORS: `velmo --help`: what each option does, lower case like
     // other commands' help. The key in brackets stays as it is.
     translatable("start or pause the stopwatch (Space)")},
    {"--start", Invocation::Kind::PageCommand, PageCommand::Start,
     translatable("start the stopwatch, or keep it running")},
    {"--pause", Invocation::Kind::PageCommand, PageCommand::Pause,
     translatable("pause the stopwatch, or keep it paused")},
    {"--lap", Invocation::Kind::PageCommand, PageCommand::Lap, translatable("mark a lap (L)")},
    {"--reset", Invocation::Kind::PageCommand, PageCommand::Reset,
     translatable("end the run, saving it when a minute or longer (R)")},
    {"--compact", Invocation::Kind::PageCommand, PageCommand::Compact,
     translatable("switch compact mode (M)")},
    {"--show", Invocation::Kind::Show, std::nullopt, translatable("show the window")},
    {"--quit", Invocation::Kind::Quit, std::nullopt, translatable("close Velmo, saving the running record")},
    {"--status", Invocation::Kind::Status, std::nullopt,
     translatable("print the stopwatch's state; exit 3 when Velmo is not running")},
    {"--watch", Invocation::Kind::Watch, std::nullopt,
     translatable("print the state at each change and each second while running")},
    {"--help", Invocation::Kind::Help, std::nullopt, translatable("print this help")},
}};

constexpr const char* kJsonHelp = translatable("with --status or --watch: print JSON");

}  // namespace

std::expected<Invocation, std::string> parseCommandLine(const std::vector<std::string>& arguments) {
  Invocation invocation;
  // Kept as typed, so the refusal of a second action can quote both.
  std::string chosen;  // the action option already seen
  for (const std::string& argument : arguments) {
    if (argument == "--json") {
      invocation.json = true;
      continue;
    }
    const Option* found = nullptr;
    for (const Option& option : kOptions) {
      // -h is the only short form and has no row of its own, so the help text does not list it.
      if (option.name == argument || (argument == "-h" && option.name == "--help")) found = &option;
    }
    if (found == nullptr) {
      // An empty argument has no dash either, so it is refused as unexpected, not as an unknown
      // option.
      if (argument.starts_with("-")) {
        // TRANSLATORS: "{}" is what the user typed; keep each "{}".
        return std::unexpected(filledIn(translated("unknown option {}"), {argument}));
      }
      return std::unexpected(
          filledIn(translated("unexpected argument \"{}\": Velmo takes options only"), {argument}));
    }
    // Help drops whatever came before it and leaves the rest unread: "--start --help" prints help,
    // but "--start --lap --help" is refused at --lap first.
    if (found->kind == Invocation::Kind::Help) return Invocation{.kind = Invocation::Kind::Help};
    // The same action twice, as in "--lap --lap", is refused as well.
    if (!chosen.empty()) {
      return std::unexpected(filledIn(translated("{} and {} cannot be given together"), {chosen, argument}));
    }
    chosen = argument;
    invocation.kind = found->kind;
    if (found->command) invocation.command = *found->command;
  }
  // Checked after the loop so that --json may come before or after its action. Alone it leaves the
  // kind at Open and is refused here.
  if (invocation.json && invocation.kind != Invocation::Kind::Status && invocation.kind != Invocation::Kind::Watch) {
    return std::unexpected(translated("--json goes with --status or --watch"));
  }
  return invocation;
}

std::string usageText() {
  std::string text = std::string(translated("Usage: velmo [OPTION]")) + "\n" +
                     translated(
                         "Without an option, opens Velmo or brings its window to the front. With one,\n"
                         "tells the running Velmo (starting it when needed) and prints its answer.") +
                     "\n\n";
  // Option names stay as typed; the column fits the longest.
  const auto row = [&](std::string_view name, const char* help) {
    // Pads to 12 columns: "--compact" has 9 characters and gets 3 spaces. A name longer than 12
    // would wrap the unsigned subtraction, so the width must grow with the names.
    text += "  " + std::string(name) + std::string(12 - name.size(), ' ') + translated(help) + "\n";
  };
  for (const Option& option : kOptions) row(option.name, option.help);
  row("--json", kJsonHelp);
  text +=
      std::string("\n") +
      translated(
          "Exit status: 0 done, 1 failed, 2 bad command line, 3 not running (--status, --watch, --quit).") +
      "\n";
  return text;
}

}  // namespace velmo
