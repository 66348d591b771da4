#pragma once

#include <string>

namespace velmo::gtk {

// The program that opens Velmo's window. `velmo` itself links neither GTK
// nor WebKit, so that a command (`velmo --status` once a second from a
// panel) starts in milliseconds; it runs this program for the window. Found
// beside `velmo` (the build tree), else where it is installed.
std::string windowProgram();

}  // namespace velmo::gtk
