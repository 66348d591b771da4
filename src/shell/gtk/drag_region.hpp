#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace velmo::gtk {

// Page elements whose computed `--velmo-drag` is `drag` (inherited; `no-drag`
// exempts a subtree) move the window when pressed with the primary button
// and dragged.
void enableDragRegions(WebKitWebView* view, GtkWindow* window);

}  // namespace velmo::gtk
