#pragma once

#include <string>
#include <string_view>

namespace velmo {

// Where Velmo's programs other than `velmo` are: `velmo` itself links
// neither GTK, WebKit nor GLib, so that a command (`velmo --status` once a
// second from a panel) costs next to nothing, and runs these for the rest:
//   velmo-window  the window, the page and the data;
//   velmo-remote  a command handed to the running Velmo over D-Bus.
// Found beside the running program (the build tree), else where installed.
std::string programPath(std::string_view name);

}  // namespace velmo
