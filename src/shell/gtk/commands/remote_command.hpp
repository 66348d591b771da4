#pragma once

#include "app/desktop/command_line.hpp"

namespace velmo::gtk {

// A start of `velmo` with an option: hands the command line to the running
// Velmo over the session bus, prints what it answers and returns its exit
// status. Starts Velmo first when the command needs it (a page command,
// --show); a status query or --quit finds nothing running and says so (3).
// Without a session bus nothing can be reached (1). Needs no display.
int runRemoteCommand(const Invocation& invocation, int argc, char** argv);

}  // namespace velmo::gtk
