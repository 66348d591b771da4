#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/port.hpp"

namespace velmo::gtk {

// Registers the actions notifications reach (app.show, app.toggle,
// app.take-break, app.keep-going) unless the application has them already.
// Each brings the window to the front; all but app.show also hand their
// name to the page as a "velmo-action" event, which does what the button says.
void addNotificationActions(GtkApplication* application, GtkWindow* window, WebKitWebView* view);

// Sends a notification through GNotification: the desktop's notification
// service or its portal. Main thread.
void sendNotification(GApplication* application, const Notification& notification);

}  // namespace velmo::gtk
