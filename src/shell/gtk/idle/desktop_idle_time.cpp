/*
 * Asks one source after another how long the desktop has been without input and returns the first
 * answer, in milliseconds. idleMs() tries X11 first and turns to the session bus on any failure
 * there, so a caller only ever sees the bus's error text. The X connection is kept between calls,
 * while the bus services are asked afresh each time. One lock covers the whole query, because
 * callers on different threads share that connection.
 */
#include "shell/gtk/idle/desktop_idle_time.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gio/gio.h>

#include <cstdlib>

namespace velmo::gtk {
namespace {

struct BusSource {
  const char* name;
  const char* path;
  const char* interface;
  const char* method;
};

// Both answer in milliseconds.
constexpr BusSource busSources[] = {
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
     "GetIdletime"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
     "GetSessionIdleTime"},
};

std::expected<std::int64_t, std::string> fromBus() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::string text = error->message;
    g_error_free(error);
    return std::unexpected("no session bus: " + text);
  }
  for (const BusSource& source : busSources) {
    // Without auto-start the query does not launch a service just to ask it. Each call waits at
    // most 1000 ms, so two silent services hold the caller, and the lock, for about two seconds.
    GVariant* reply = g_dbus_connection_call_sync(bus, source.name, source.path, source.interface, source.method,
                                                  nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr,
                                                  nullptr);
    if (reply == nullptr) continue;
    // Stays -1 when the reply has neither expected type, which sends the loop on to the next
    // source.
    std::int64_t ms = -1;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(t)"))) {
      guint64 value = 0;
      g_variant_get(reply, "(t)", &value);
      ms = static_cast<std::int64_t>(value);
    } else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(u)"))) {
      guint32 value = 0;
      g_variant_get(reply, "(u)", &value);
      ms = value;
    }
    g_variant_unref(reply);
    if (ms >= 0) {
      g_object_unref(bus);
      return ms;
    }
  }
  g_object_unref(bus);
  return std::unexpected("no idle time service answers on the session bus");
}

}  // namespace

DesktopIdleTime::~DesktopIdleTime() {
  if (display != nullptr) XCloseDisplay(display);
}

std::expected<std::int64_t, std::string> DesktopIdleTime::fromX11() {
  if (!triedX11) {
    // Set before the attempt, so a failure is remembered too and later calls go straight to the
    // bus.
    triedX11 = true;
    // XWayland has the extension too, but sees only input to X clients.
    if (std::getenv("WAYLAND_DISPLAY") == nullptr) display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    if (display != nullptr && !XScreenSaverQueryExtension(display, &event, &error)) {
      XCloseDisplay(display);
      display = nullptr;
    }
  }
  if (display == nullptr) return std::unexpected("no X screen saver extension");
  XScreenSaverInfo info{};
  if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info)) {
    return std::unexpected("the X screen saver extension did not answer");
  }
  return static_cast<std::int64_t>(info.idle);
}

std::expected<std::int64_t, std::string> DesktopIdleTime::idleMs() {
  std::scoped_lock guard(lock);
  if (auto x11 = fromX11()) return x11;
  return fromBus();
}

}  // namespace velmo::gtk
