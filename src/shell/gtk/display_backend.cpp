#include "shell/gtk/display_backend.hpp"

#include <glib.h>

#include <string>

namespace velmo::gtk {
namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string_view> preferredBackend(const char* waylandDisplay, const char* display,
                                                 const char* gdkBackend) {
  // An empty GDK_BACKEND would leave GTK with no backend at all: treat it as unset.
  if (isSet(gdkBackend) || !isSet(waylandDisplay) || !isSet(display)) return std::nullopt;
  return "x11";
}

void preferXWaylandOnWayland() {
  const auto backend = preferredBackend(g_getenv("WAYLAND_DISPLAY"), g_getenv("DISPLAY"), g_getenv("GDK_BACKEND"));
  if (backend) g_setenv("GDK_BACKEND", std::string(*backend).c_str(), TRUE);
}

}  // namespace velmo::gtk
