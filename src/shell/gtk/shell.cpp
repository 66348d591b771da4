#include "shell/gtk/shell.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <thread>

#include "app/app.hpp"
#include "bridge/bridge.hpp"
#include "shell/gtk/app_scheme.hpp"
#include "shell/gtk/bridge_script.hpp"
#include "shell/gtk/bridge_transport.hpp"
#include "shell/gtk/drag_region.hpp"
#include "shell/gtk/gpu_less_renderer.hpp"
#include "shell/gtk/graceful_close.hpp"
#include "shell/gtk/gtk_port.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/gtk/navigation_guard.hpp"
#include "shell/gtk/test_support.hpp"
#include "shell/gtk/web_process_recovery.hpp"

namespace velmo::gtk {
namespace {

// Local storage (the stopwatch's in-progress record) must outlive the process.
WebKitWebContext* newWebContext() {
  char* dataDir = g_build_filename(g_get_user_data_dir(), "Velmo", "webview", nullptr);
  char* cacheDir = g_build_filename(g_get_user_cache_dir(), "Velmo", "webview", nullptr);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dataDir,
                                                                   "base-cache-directory", cacheDir, nullptr);
  g_free(dataDir);
  g_free(cacheDir);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // The web process runs in bubblewrap, seeing only what rendering needs.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // One local page: no need for the memory a browser's page cache takes.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAppScheme(context);
  return context;
}

WebKitUserContentManager* newContentManager() {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  WebKitUserScript* script = webkit_user_script_new(
      bridgeScript(Bridge::methodNames()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  return manager;
}

WebKitWebView* newWebView(WebKitWebContext* context, WebKitUserContentManager* manager,
                          const WindowOptions& options, bool automated) {
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                   manager, "is-controlled-by-automation", automated, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_fullscreen(settings, options.pageFullscreen);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Opaque whatever the alpha asked for: without a compositing window manager
  // a translucent view cannot show the desktop, and WebKitGTK then paints it
  // white until the page's own background arrives.
  const GdkRGBA background{options.background.red / 255.0, options.background.green / 255.0,
                           options.background.blue / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &background);
  // The default menu offers Back, Reload and Inspect: nothing a user of this
  // app needs, and ways to lose the page's state.
  g_signal_connect(view, "context-menu", G_CALLBACK(+[] { return TRUE; }), nullptr);
  return view;
}

// The colour of the window around and before the view.
void paintWindowBackground(GtkWindow* window, const Rgba& colour) {
  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: rgb(" + std::to_string(colour.red) + ", " +
                           std::to_string(colour.green) + ", " + std::to_string(colour.blue) + "); }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

GtkWindow* newWindow(const WindowOptions& options) {
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, options.title.c_str());
  gtk_window_set_default_size(window, options.width, options.height);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, TRUE);
  paintWindowBackground(window, options.background);
  return window;
}

gboolean centreOnFirstMap(GtkWidget* window, GdkEvent*, GtkPort* port) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(centreOnFirstMap), port);
  port->centreWindow();
  return FALSE;
}

}  // namespace

std::expected<void, std::string> runShell(const WindowOptions& options, App& app,
                                          const TestSupport* testSupport) {
  preferSharedMemoryRendererWithoutGpu();
  // The program reads no command line: GTK gets none.
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected(
        std::string("cannot open a display (DISPLAY and WAYLAND_DISPLAY unset or unreachable)"));
  }

  WebKitWebContext* context = newWebContext();
  WebKitUserContentManager* manager = newContentManager();
  WebKitWebView* view = newWebView(context, manager, options, testSupport != nullptr);
  g_object_ref_sink(view);  // outlives the window until every answer is delivered
  GtkWindow* window = newWindow(options);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  guardNavigation(view);
  enableDragRegions(view, window);
  if (testSupport != nullptr) testSupport->allowAutomation(context, view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  {
    GtkPort port(window, testSupport != nullptr ? testSupport->openFileAnswer : std::nullopt);
    const Bridge bridge(app);
    BridgeTransport transport(bridge, view);
    const GracefulClose closing(window, view);
    const WebProcessRecovery recovery(view, port);

    // GTK centres the content area; once the window manager has framed the
    // window, centre the whole frame as every later centring does.
    g_signal_connect(window, "map-event", G_CALLBACK(centreOnFirstMap), &port);
    gtk_widget_show_all(GTK_WIDGET(window));
    webkit_web_view_load_uri(view, kStartUri);
    std::thread startup([&] { app.startup(port); });

    gtk_main();

    // Nothing may wait on the interface thread from here on.
    port.close();
    startup.join();
    app.shutdown();
    transport.finishCalls();
    drainMainThread();
  }

  g_object_unref(view);
  g_object_unref(manager);
  g_object_unref(context);
  return {};
}

}  // namespace velmo::gtk
