#pragma once

#include <webkit2/webkit2.h>

#include "shell/gtk/restart_budget.hpp"
#include "shell/port.hpp"

namespace velmo::gtk {

// When the web process ends under the page (a crash, the out-of-memory
// killer), logs why and loads the start page again, at most three times a
// minute; the page then restores its paused run as at any start.
class WebProcessRecovery {
 public:
  WebProcessRecovery(WebKitWebView* view, ShellPort& port);
  ~WebProcessRecovery();
  WebProcessRecovery(const WebProcessRecovery&) = delete;
  WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

 private:
  static void onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                           WebProcessRecovery* self);

  WebKitWebView* view_;
  ShellPort& port_;
  RestartBudget budget_{3, std::chrono::minutes(1)};
};

}  // namespace velmo::gtk
