#include "shell/gtk/shell.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.hpp"
#include "app/language/preferred_languages.hpp"
#include "bridge/bridge.hpp"
#include "shell/gtk/app_icon.hpp"
#include "shell/gtk/app_scheme.hpp"
#include "shell/gtk/bridge_script.hpp"
#include "shell/gtk/bridge_transport.hpp"
#include "shell/gtk/commands/app_actions.hpp"
#include "app/desktop/bus_names.hpp"
#include "shell/gtk/commands/command_line.hpp"
#include "shell/gtk/commands/page_commands.hpp"
#include "shell/gtk/commands/status_service.hpp"
#include "shell/gtk/display_backend.hpp"
#include "shell/gtk/drag_region.hpp"
#include "shell/gtk/gpu_less_renderer.hpp"
#include "shell/gtk/graceful_close.hpp"
#include "shell/gtk/gtk_port.hpp"
#include "shell/gtk/notify/desktop_notifications.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/gtk/navigation_guard.hpp"
#include "shell/gtk/panel/panel_icon.hpp"
#include "shell/gtk/shortcut/global_shortcut.hpp"
#include "shell/gtk/test_support.hpp"
#include "shell/gtk/web_process_recovery.hpp"
#include "shell/gtk/window_sight.hpp"

namespace velmo::gtk {
namespace {

// WebKit's memory-pressure handler is set for browsers: it starts releasing
// memory only past a third of the machine's RAM (3 GB at most). Velmo's page
// re-renders its clock all day, and the garbage that leaves behind holds
// native DOM memory while its JavaScript heap is too quiet to trigger a
// collection. A budget under what the page needs (about 30 MB of its own)
// keeps the handler working: every 30 s it collects garbage and hands freed
// memory back to the system.
WebKitMemoryPressureSettings* newPageMemorySettings() {
  constexpr guint kBudgetMegabytes = 16;
  constexpr double kPollSeconds = 30;
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, kBudgetMegabytes);
  webkit_memory_pressure_settings_set_poll_interval(settings, kPollSeconds);
  return settings;
}

// navigator.languages: the page takes its language from these when its
// setting says "system".
void passEnvironmentLanguages(WebKitWebContext* context) {
  const std::vector<std::string> tags =
      languagesThePageSpeaks(preferredLanguageTags(processLanguageEnvironment()));
  if (tags.empty()) return;  // none the page speaks: it falls back to English
  std::vector<const char*> list;
  for (const std::string& tag : tags) list.push_back(tag.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, list.data());
}

// Local storage (the stopwatch's in-progress record) must outlive the process.
WebKitWebContext* newWebContext(App& app) {
  char* dataDir = g_build_filename(g_get_user_data_dir(), "Velmo", "webview", nullptr);
  char* cacheDir = g_build_filename(g_get_user_cache_dir(), "Velmo", "webview", nullptr);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dataDir,
                                                                   "base-cache-directory", cacheDir, nullptr);
  g_free(dataDir);
  g_free(cacheDir);
  WebKitMemoryPressureSettings* memory = newPageMemorySettings();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                  "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  g_object_unref(data);
  // The web process runs in bubblewrap, seeing only what rendering needs.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // Not the document viewer's model: it drops a resource the moment nothing
  // uses it, so the wallpaper drawn before the page's script runs would be
  // fetched and decoded again when the background layer takes it over. This
  // one keeps a moderate cache of the page's own files.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  passEnvironmentLanguages(context);
  registerAppScheme(context, app);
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

// The web view and the window around it, released after everything that
// uses them.
struct Widgets {
  Widgets(GtkApplication* application, const WindowOptions& options, App& app, const TestSupport* testSupport)
      : context(newWebContext(app)),
        manager(newContentManager()),
        view(newWebView(context, manager, options, testSupport != nullptr)),
        window(newWindow(options)) {
    g_object_ref_sink(view);  // outlives the window until every answer is delivered
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // The application runs until its last window is gone.
    gtk_window_set_application(window, application);
    guardNavigation(view);
    enableDragRegions(view, window);
    reportWindowSight(window, view);
    if (testSupport != nullptr) testSupport->allowAutomation(context, view);
  }
  ~Widgets() {
    g_object_unref(view);
    g_object_unref(manager);
    g_object_unref(context);
  }
  Widgets(const Widgets&) = delete;
  Widgets& operator=(const Widgets&) = delete;

  WebKitWebContext* context;
  WebKitUserContentManager* manager;
  WebKitWebView* view;
  GtkWindow* window;
};

// The open window and everything serving it, from the first activation
// until the application's main loop has ended.
class Session {
 public:
  // `desktop` says where the desktop operations go; the page commands go
  // to this session's page.
  Session(GtkApplication* application, const WindowOptions& options, App& app, const TestSupport* testSupport,
          DesktopHooks desktop, std::function<bool()> hidesOnClose)
      : app_(app),
        widgets_(application, options, app, testSupport),
        port_(widgets_.window, testSupport != nullptr ? testSupport->fileDialogAnswers : FileDialogAnswers{}),
        bridge_(app),
        transport_(bridge_, widgets_.view),
        closing_(widgets_.window, widgets_.view),
        recovery_(widgets_.view, port_, closing_),
        pageCommands_(widgets_.view, app) {
    desktop.sendPageCommand = [this](PageCommand command, ShellPort::PageAnswer done) {
      pageCommands_.send(command, std::move(done));
    };
    port_.attachDesktop(std::move(desktop));
    closing_.hideInsteadWhen(std::move(hidesOnClose));
    // GTK centres the content area; once the window manager has framed the
    // window, centre the whole frame as every later centring does.
    g_signal_connect(widgets_.window, "map-event", G_CALLBACK(centreOnFirstMap), &port_);
    addNotificationActions(application, widgets_.window, widgets_.view);
    // Load first: WebKit launches its processes while the window is being
    // mapped, instead of after (about 55 ms sooner to the first frame).
    webkit_web_view_load_uri(widgets_.view, kStartUri);
    gtk_widget_show_all(GTK_WIDGET(widgets_.window));
    startup_ = std::thread([this] { app_.startup(port_); });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void present() {
    if (GTK_IS_WINDOW(widgets_.window)) gtk_window_present(widgets_.window);
  }
  void quit() { closing_.request(); }

  // After the main loop: nothing may wait on the interface thread from here on.
  void finish() {
    port_.close();
    startup_.join();
    app_.shutdown();
    transport_.finishCalls();
    drainMainThread();
  }

 private:
  App& app_;
  Widgets widgets_;
  GtkPort port_;
  const Bridge bridge_;
  BridgeTransport transport_;
  GracefulClose closing_;
  const WebProcessRecovery recovery_;
  PageCommands pageCommands_;
  std::thread startup_;
};

struct Launch {
  GtkApplication* application;
  const WindowOptions& options;
  App& app;
  const TestSupport* testSupport;
  std::optional<CommandLineHandler> commandLine;
  std::optional<StatusService> status;
  std::optional<PanelIcon> panel;
  std::optional<GlobalShortcut> shortcut;
  bool keepRunningWhenClosed = false;
  std::optional<Session> session;

  DesktopHooks desktopHooks() {
    return {
        .sendPageCommand = {},  // the session's page, once there is one
        .stopwatchChanged =
            [this] {
              commandLine->stopwatchChanged();
              panel->stopwatchChanged();
            },
        // Only with a session bus: a panel is reached through it.
        .showPanelIcon =
            [this](bool shown) {
              panel->setShown(shown && g_application_get_dbus_connection(G_APPLICATION(application)) != nullptr);
            },
        .keepRunningWhenClosed = [this](bool keep) { keepRunningWhenClosed = keep; },
        .bindGlobalShortcut = [this](const std::string& accelerator) { return shortcut->bind(accelerator); },
    };
  }

  // Once the main loop has ended, while the application is still on the
  // bus: commands still waiting and every --watch get their answers.
  void finish() {
    if (session) {
      session->finish();
      session.reset();
    }
    shortcut.reset();
    panel.reset();
    status.reset();
    commandLine.reset();
  }

  // The first call opens the window; later ones leave it be.
  void ensureSession() {
    // Hidden, not closed, only while a panel shows the way back.
    if (!session) {
      session.emplace(application, options, app, testSupport, desktopHooks(),
                      [this] { return keepRunningWhenClosed && panel->isInPanel(); });
    }
  }
};

// The first activation opens the window; a later one (Velmo started again,
// handed over here through D-Bus) brings that window to the front.
void activate(GtkApplication*, Launch* launch) {
  if (launch->session) {
    launch->session->present();
    return;
  }
  launch->ensureSession();
}

}  // namespace

std::expected<void, std::string> runShell(const WindowOptions& options, App& app, std::vector<char*> arguments,
                                          const TestSupport* testSupport) {
  preferSharedMemoryRendererWithoutGpu();
  preferXWaylandOnWayland();
  // The X11 WM_CLASS and the Wayland app id: what desktop files match a
  // window by.
  g_set_prgname(kApplicationId);
  g_set_application_name(options.title.c_str());
  // The program reads no command line: GTK gets none. GtkApplication would
  // open the display too, but exits the process when it cannot.
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected(
        std::string("cannot open a display (DISPLAY and WAYLAND_DISPLAY unset or unreachable)"));
  }
  // GTK's start-up sets the class to the capitalised name; both halves of
  // WM_CLASS are to be the id.
  gdk_set_program_class(kApplicationId);
  registerAppIcon();
  gtk_window_set_default_icon_name(kApplicationId);

  // One Velmo per user session: a second start hands its activation to the
  // first through the session bus and exits. Without a session bus each
  // start runs on its own. Test builds always do, as parallel tests each
  // start their own app.
  // Later starts with options hand their command line over here.
  const GApplicationFlags flags = GApplicationFlags(
      G_APPLICATION_HANDLES_COMMAND_LINE | (testSupport != nullptr ? G_APPLICATION_NON_UNIQUE : 0));
  GtkApplication* application = gtk_application_new(kApplicationId, flags);
  Launch launch{application,  options,      app,          testSupport, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, false,       std::nullopt};
  g_signal_connect(application, "activate", G_CALLBACK(activate), &launch);
  // Registered on the bus (as the one Velmo of the session): status queries
  // get their method.
  g_signal_connect_swapped(application, "startup", G_CALLBACK(+[](Launch* launch) {
                             GApplication* application = G_APPLICATION(launch->application);
                             if (GDBusConnection* bus = g_application_get_dbus_connection(application)) {
                               launch->status.emplace(bus, g_application_get_dbus_object_path(application),
                                                      launch->app);
                             }
                           }),
                           &launch);
  g_signal_connect_swapped(application, "shutdown", G_CALLBACK(+[](Launch* launch) { launch->finish(); }), &launch);
  const WindowControl window{
      .open = [&] { g_application_activate(G_APPLICATION(application)); },
      .ensure = [&] { launch.ensureSession(); },
      .quit =
          [&] {
            if (launch.session) launch.session->quit();
          },
  };
  launch.commandLine.emplace(G_APPLICATION(application), app, window);
  AppActions actions(G_ACTION_MAP(application), app, window);
  launch.panel.emplace(app, actions);
  launch.shortcut.emplace([&actions] { actions.activate("toggle"); });

  g_application_run(G_APPLICATION(application), static_cast<int>(arguments.size()), arguments.data());

  launch.finish();
  g_object_unref(application);
  return {};
}

}  // namespace velmo::gtk
