#pragma once

#include <gio/gio.h>

#include <functional>
#include <vector>

#include "app/desktop/command_line.hpp"

namespace velmo {
class App;
}

namespace velmo::gtk {

// What the command line and the application actions do to the window.
struct WindowControl {
  std::function<void()> open;     // opens the window, or brings it to the front
  std::function<void()> ensure;   // opens the window when there is none, else leaves it as it is
  std::function<void()> quit;     // the one close path; nothing when there is no window
};

// The running Velmo's side of `velmo --OPTION`: each start with options
// hands them over here through D-Bus (or runs here when it is the first),
// and what this prints appears on that start's terminal. Page commands are
// answered once the page has applied them; --watch lines go on until Velmo
// quits. Main thread only.
class CommandLineHandler {
 public:
  CommandLineHandler(GApplication* application, App& app, WindowControl window);
  ~CommandLineHandler();  // ends every --watch with status 0
  CommandLineHandler(const CommandLineHandler&) = delete;
  CommandLineHandler& operator=(const CommandLineHandler&) = delete;

  // The stopwatch changed: each watcher gets a line.
  void stopwatchChanged();
  void runPageCommand(PageCommand command, GApplicationCommandLine* caller);

 private:
  static int onCommandLine(GApplication*, GApplicationCommandLine* caller, CommandLineHandler* self);
  int handle(const Invocation& invocation, GApplicationCommandLine* caller);
  void printStatus(GApplicationCommandLine* caller, bool json);
  void addWatcher(GApplicationCommandLine* caller, bool json);
  // Once a second while the stopwatch runs and someone watches.
  void updateTicking();

  struct Watcher {
    GApplicationCommandLine* caller;
    bool json;
  };
  GApplication* application_;
  App& app_;
  WindowControl window_;
  std::vector<Watcher> watchers_;
  guint tick_ = 0;
};

}  // namespace velmo::gtk
