// `velmo-remote`: what `velmo` runs for a command it does not settle itself,
// handing it to the running Velmo over D-Bus (starting Velmo when the
// command needs it) and printing the answer.
#include <iostream>

#include "app/desktop/command_line.hpp"
#include "app/language/translation.hpp"
#include "shell/gtk/commands/remote_command.hpp"

int main(int argc, char** argv) {
  velmo::useEnvironmentLocale();
  const auto invocation = velmo::parseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
  if (!invocation || !invocation->isRemote()) {
    std::cerr << "velmo-remote: run by velmo for its commands; see velmo --help\n";
    return 2;
  }
  return velmo::gtk::runRemoteCommand(*invocation, argc, argv);
}
