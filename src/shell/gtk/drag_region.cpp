#include "shell/gtk/drag_region.hpp"

#include "shell/gtk/app_scheme.hpp"

namespace velmo::gtk {
namespace {

// Runs in the page: only the page knows the computed style of the pressed
// element. Capture phase, so no page handler can hide the press.
constexpr const char* kDragScript = R"JS(
window.addEventListener("mousedown", (event) => {
  if (event.button !== 0) return;
  const element = event.target instanceof Element ? event.target : event.target?.parentElement;
  if (!element) return;
  if (getComputedStyle(element).getPropertyValue("--velmo-drag").trim() !== "drag") return;
  event.preventDefault();
  window.webkit.messageHandlers.velmoDrag.postMessage(null);  // the handler registered below
}, true);
)JS";

void startMove(WebKitUserContentManager*, WebKitJavascriptResult*, GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(window));
  if (view == nullptr || !isAppUri(webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view)))) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  GdkDevice* pointer = gdk_seat_get_pointer(seat);
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  if (pointer == nullptr || gdkWindow == nullptr) return;
  // The message arrives after the press; if the button is already up, a move
  // begun now would follow the pointer until the next click.
  GdkModifierType buttons{};
  gdk_device_get_state(pointer, gdkWindow, nullptr, &buttons);
  if ((buttons & GDK_BUTTON1_MASK) == 0) return;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, gtk_get_current_event_time());
}

}  // namespace

void enableDragRegions(WebKitWebView* view, GtkWindow* window) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  WebKitUserScript* script =
      webkit_user_script_new(kDragScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler(manager, "velmoDrag");
  g_signal_connect(manager, "script-message-received::velmoDrag", G_CALLBACK(startMove), window);
}

}  // namespace velmo::gtk
