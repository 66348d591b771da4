#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/page_command.hpp"

namespace velmo {

// What one start of `velmo` asks for.
struct Invocation {
  enum class Kind {
    Open,         // no option: open the window, or bring it to the front
    Help,
    Show,
    Quit,
    Status,
    Watch,
    PageCommand,  // `command` says which
  };
  Kind kind = Kind::Open;
  PageCommand command = PageCommand::Toggle;
  bool json = false;  // --status and --watch print JSON

  // Whether this start only talks to a running Velmo and then exits.
  bool isRemote() const { return kind != Kind::Open && kind != Kind::Help; }
};

// The arguments after the program's name. An unknown option, a stray
// argument, two actions, or --json without --status/--watch is refused with
// a sentence saying which.
std::expected<Invocation, std::string> parseCommandLine(const std::vector<std::string>& arguments);

// Every option, one a line, for --help and after a refused command line.
std::string usageText();

}  // namespace velmo
