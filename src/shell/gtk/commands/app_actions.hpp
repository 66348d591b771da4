#pragma once

#include <gio/gio.h>

#include "shell/gtk/commands/command_line.hpp"

namespace velmo {
class App;
}

namespace velmo::gtk {

// The application's actions (app.toggle, app.lap, app.reset, app.compact,
// app.start, app.pause, app.show, app.quit), exported on D-Bus by
// GApplication: `gapplication action app.velmo.Velmo toggle`, the global
// shortcut and the panel menu all come in here.
class AppActions {
 public:
  AppActions(GActionMap* map, App& app, const WindowControl& window);
  AppActions(const AppActions&) = delete;
  AppActions& operator=(const AppActions&) = delete;

  // Carries out the action named `name` as an activation would.
  void activate(const char* name);

 private:
  GActionMap* map_;
  App& app_;
  const WindowControl& window_;
};

}  // namespace velmo::gtk
