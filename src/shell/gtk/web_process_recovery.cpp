/*
 * Turns WebKit's web-process-terminated signal into one of three outcomes: the window is destroyed
 * if a close is underway, the start page is loaded again, or, once the restart budget refuses, the
 * end is only logged. The constructor connects the handler with a bare `this` and the destructor
 * disconnects it, so the view must outlive this object.
 */
#include "shell/gtk/web_process_recovery.hpp"

#include <string>

#include "shell/gtk/app_scheme.hpp"

namespace velmo::gtk {
namespace {

const char* reasonText(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "it crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "it exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "it was terminated";
  }
  return "of an unknown reason";
}

}  // namespace

WebProcessRecovery::WebProcessRecovery(WebKitWebView* view, ShellPort& port, GracefulClose& closing)
    : view_(view), port_(port), closing_(closing) {
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&WebProcessRecovery::onTerminated), this);
}

WebProcessRecovery::~WebProcessRecovery() { g_signal_handlers_disconnect_by_data(view_, this); }

void WebProcessRecovery::onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                      WebProcessRecovery* self) {
  if (self->closing_.underway()) {
    self->closing_.destroyWindow();
    return;
  }
  const std::string what = std::string("the web process ended because ") + reasonText(reason);
  // Asked only after the closing check, so a process that ends during a close takes nothing from
  // the budget.
  if (!self->budget_.take(RestartBudget::Clock::now())) {
    self->port_.logError(what + "; not reloading: it ended three times within a minute");
    return;
  }
  self->port_.logError(what + "; reloading the page");
  webkit_web_view_load_uri(view, kStartUri);
}

}  // namespace velmo::gtk
