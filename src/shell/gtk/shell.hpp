#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace velmo {
class App;
}

namespace velmo::gtk {

struct TestSupport;

struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
};

struct WindowOptions {
  std::string title;
  int width = 0;
  int height = 0;
  Rgba background;
  bool pageFullscreen = false;  // the page may show its document element fullscreen
};

// Opens the window on the embedded page, runs `app`'s start-up beside the
// page load, publishes `app`'s methods to the page, and returns once the
// window has closed and `app` has shut down. When Velmo already runs in this
// session, brings its window to the front instead and returns at once
// (`app` never starts). Meanwhile it answers the command lines and actions
// other starts and the desktop send it. Fails only when the shell itself
// cannot run (no display). `arguments` is the whole command line, the
// program's name first (none: no options). `testSupport` is given by the
// test build only; its apps never hand over to one another.
std::expected<void, std::string> runShell(const WindowOptions& options, App& app, std::vector<char*> arguments,
                                          const TestSupport* testSupport = nullptr);

}  // namespace velmo::gtk
