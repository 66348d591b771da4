// `velmo`: answers --help and bad command lines itself, hands every command
// to the running Velmo, and for the window replaces itself with the window
// program (the same process: desktops match the window to it).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/desktop/command_line.hpp"
#include "app/language/translation.hpp"
#include "shell/gtk/commands/remote_command.hpp"
#include "shell/gtk/commands/window_program.hpp"

int main(int argc, char** argv) {
  velmo::useEnvironmentLocale();
  const auto invocation = velmo::parseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
  if (!invocation) {
    std::cerr << "velmo: " << invocation.error() << "\n\n" << velmo::usageText();
    return 2;
  }
  if (invocation->kind == velmo::Invocation::Kind::Help) {
    std::cout << velmo::usageText();
    return 0;
  }
  if (invocation->isRemote()) return velmo::gtk::runRemoteCommand(*invocation, argc, argv);
  const std::string window = velmo::gtk::windowProgram();
  ::execv(window.c_str(), argv);
  std::cerr << "velmo: cannot run " << window << ": " << std::strerror(errno) << '\n';
  return 1;
}
