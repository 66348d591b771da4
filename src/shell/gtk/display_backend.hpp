#pragma once

#include <optional>
#include <string_view>

namespace velmo::gtk {

// GTK 3 on Wayland can neither keep a window above the others nor place it,
// and compact mode needs both; through XWayland it can. Given the session's
// WAYLAND_DISPLAY, DISPLAY and GDK_BACKEND (null when unset), returns the
// GDK_BACKEND to run with, or nothing to leave the choice to GTK: only in a
// Wayland session that offers XWayland, and only when the user chose no
// backend of their own.
std::optional<std::string_view> preferredBackend(const char* waylandDisplay, const char* display,
                                                 const char* gdkBackend);

// Applies preferredBackend() to this process's environment; call before GTK
// opens a display.
void preferXWaylandOnWayland();

}  // namespace velmo::gtk
