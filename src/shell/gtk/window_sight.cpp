#include "shell/gtk/window_sight.hpp"

#include <string>

namespace velmo::gtk {
namespace {

// WebKitGTK 2.50 hides its page (document.hidden, no animation frames) only
// when GDK reports the window minimised or the view itself is unmapped. Left
// on another workspace (openbox unmaps it there) or fully covered by another
// window without a compositing manager, the page goes on drawing every frame
// that nobody sees, and a shader backdrop drawn in software costs more than a
// core doing so. So the shell watches the window itself and tells the page,
// which pauses what it animates. This can go once WebKitGTK takes the
// window's X map state and visibility into account.
struct WindowSight {
  WebKitWebView* view;
  bool mapped = false;     // window managers unmap a minimised window and one on another workspace
  bool iconified = false;  // GDK's minimised; withdrawn (hidden) counts too
  bool covered = false;    // fully; X tells only where no compositing manager redirects windows
  bool pageSeen = true;    // what the page was last told; a new page assumes in sight

  [[nodiscard]] bool seen() const { return mapped && !iconified && !covered; }
};

// Evaluating script clears the page's user activation, which only matters
// between a key and the fullscreen request it makes: this runs only as the
// window comes and goes, never in that moment.
void tellPage(WindowSight* sight) {
  const bool seen = sight->seen();
  if (seen == sight->pageSeen) return;
  sight->pageSeen = seen;
  const std::string script = std::string("window.velmo.windowSeen = ") + (seen ? "true" : "false") +
                             "; window.dispatchEvent(new Event('velmo:window-sight'));";
  webkit_web_view_evaluate_javascript(sight->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

gboolean onMap(GtkWidget*, GdkEvent* event, WindowSight* sight) {
  sight->mapped = event->type == GDK_MAP;
  tellPage(sight);
  return FALSE;
}

gboolean onState(GtkWidget*, GdkEventWindowState* event, WindowSight* sight) {
  sight->iconified =
      (event->new_window_state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) != 0;
  tellPage(sight);
  return FALSE;
}

gboolean onVisibility(GtkWidget*, GdkEventVisibility* event, WindowSight* sight) {
  sight->covered = event->state == GDK_VISIBILITY_FULLY_OBSCURED;
  tellPage(sight);
  return FALSE;
}

// A page loaded (or reloaded) out of sight has not heard yet.
void onLoad(WebKitWebView*, WebKitLoadEvent event, WindowSight* sight) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  sight->pageSeen = true;
  tellPage(sight);
}

void onDestroy(GtkWidget*, WindowSight* sight) {
  g_signal_handlers_disconnect_by_data(sight->view, sight);
  delete sight;
}

}  // namespace

void reportWindowSight(GtkWindow* window, WebKitWebView* view) {
  auto* sight = new WindowSight{view};
  GtkWidget* widget = GTK_WIDGET(window);
  gtk_widget_add_events(widget, GDK_VISIBILITY_NOTIFY_MASK);
  g_signal_connect(widget, "map-event", G_CALLBACK(onMap), sight);
  g_signal_connect(widget, "unmap-event", G_CALLBACK(onMap), sight);
  g_signal_connect(widget, "window-state-event", G_CALLBACK(onState), sight);
  g_signal_connect(widget, "visibility-notify-event", G_CALLBACK(onVisibility), sight);
  g_signal_connect(widget, "destroy", G_CALLBACK(onDestroy), sight);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoad), sight);
}

}  // namespace velmo::gtk
