#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace velmo::gtk {

// Tells the page in `view` each time `window` leaves sight or comes back:
// the page reads `window.velmo.windowSeen` (false while out of sight; unset
// means in sight) and hears a "velmo:window-sight" event on its window at
// each change. Call before the window is shown.
void reportWindowSight(GtkWindow* window, WebKitWebView* view);

}  // namespace velmo::gtk
