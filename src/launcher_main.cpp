// `velmo`: answers --help, bad command lines and status queries itself, and
// replaces itself with the program for the rest (the same process, so a
// desktop matches the window to it): velmo-remote hands a command to the
// running Velmo, velmo-window opens the window.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/command_line.hpp"
#include "app/desktop/status_text.hpp"
#include "app/language/translation.hpp"
#include "launcher/malloc_tuning.hpp"
#include "launcher/program_path.hpp"
#include "launcher/status_query.hpp"

namespace {

// As long as a D-Bus library waits for an answer by default.
constexpr std::chrono::seconds kStatusTimeout{25};

// A status query settled here: its exit status, or -1 when velmo-remote is
// to settle it.
int answerStatus(bool json) {
  using Kind = velmo::bus::StatusAnswer::Kind;
  const auto answer = velmo::bus::queryStatus(velmo::bus::sessionBusAddress(), json, kStatusTimeout);
  switch (answer.kind) {
    case Kind::Answered:
      std::cout << answer.text << '\n';
      return 0;
    case Kind::NotRunning:
      std::cout << (json ? velmo::kNotRunningJson : velmo::kNotRunningLine) << '\n';
      return 3;
    case Kind::Failed:
      std::cerr << "velmo: " << answer.text << '\n';
      return 1;
    case Kind::HandOver:
      return -1;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A status query prints machine-read text only: it skips loading the
  // locale, half its system calls when a panel runs it every second.
  if (const auto query = velmo::parseCommandLine(arguments);
      query && query->kind == velmo::Invocation::Kind::Status) {
    if (const int status = answerStatus(query->json); status >= 0) return status;
  }
  velmo::useEnvironmentLocale();
  const auto invocation = velmo::parseCommandLine(arguments);
  if (!invocation) {
    std::cerr << "velmo: " << invocation.error() << "\n\n" << velmo::usageText();
    return 2;
  }
  if (invocation->kind == velmo::Invocation::Kind::Help) {
    std::cout << velmo::usageText();
    return 0;
  }
  const std::string program = velmo::programPath(invocation->isRemote() ? "velmo-remote" : "velmo-window");
  // velmo-remote may start the window too.
  velmo::fixMallocThresholds();
  ::execv(program.c_str(), argv);
  std::cerr << "velmo: cannot run " << program << ": " << std::strerror(errno) << '\n';
  return 1;
}
