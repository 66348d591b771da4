#pragma once

#include <webkit2/webkit2.h>

#include "shell/gtk/graceful_close.hpp"
#include "shell/gtk/restart_budget.hpp"
#include "app/port.hpp"

namespace velmo::gtk {

// When the web process ends under the page (a crash, the out-of-memory
// killer), logs why and loads the start page again, at most three times a
// minute; the page then restores its paused run as at any start. Not while
// the app is closing: a signal sent to the whole process group (Ctrl+C in a
// terminal, a logout) ends the web process too, and the window then goes at
// once instead of waiting out the close's bound on a reloaded page.
class WebProcessRecovery {
 public:
  WebProcessRecovery(WebKitWebView* view, ShellPort& port, GracefulClose& closing);
  ~WebProcessRecovery();
  WebProcessRecovery(const WebProcessRecovery&) = delete;
  WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

 private:
  static void onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                           WebProcessRecovery* self);

  WebKitWebView* view_;
  ShellPort& port_;
  GracefulClose& closing_;
  RestartBudget budget_{3, std::chrono::minutes(1)};
};

}  // namespace velmo::gtk
