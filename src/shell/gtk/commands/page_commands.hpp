#pragma once

#include <webkit2/webkit2.h>

#include "app/port.hpp"

namespace velmo {
class App;
}

namespace velmo::gtk {

// Carries commands from outside the window into the page, which applies each
// through the same action as its key and answers with its stopwatch report.
// Tells `app` whenever the page goes away (a reload, a crashed web process),
// so that no command is sent to a page that cannot answer for it.
class PageCommands {
 public:
  PageCommands(WebKitWebView* view, App& app);
  ~PageCommands();
  PageCommands(const PageCommands&) = delete;
  PageCommands& operator=(const PageCommands&) = delete;

  // Main thread.
  void send(PageCommand command, ShellPort::PageAnswer done);

 private:
  WebKitWebView* view_;
  App& app_;
};

}  // namespace velmo::gtk
