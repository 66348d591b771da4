#pragma once

#include <webkit2/webkit2.h>

namespace velmo::gtk {

// Keeps the view on the app's own origin: navigations elsewhere, in the top
// frame or a sub-frame, are cancelled and new windows are refused, so no
// foreign page ever shares the view with the bridge.
void guardNavigation(WebKitWebView* view);

}  // namespace velmo::gtk
