#include "shell/gtk/shortcut/global_shortcut.hpp"

#include <glib.h>

#include "shell/gtk/shortcut/portal_shortcut.hpp"
#include "shell/gtk/shortcut/x11_grab.hpp"

namespace velmo::gtk {
namespace {

// The session, not the display GDK drew on: Velmo's window goes through
// XWayland in a Wayland session, where an X grab would see only the keys
// typed into other XWayland windows.
bool isWaylandSession() {
  const char* type = g_getenv("XDG_SESSION_TYPE");
  return g_getenv("WAYLAND_DISPLAY") != nullptr || (type != nullptr && g_str_equal(type, "wayland"));
}

}  // namespace

GlobalShortcut::GlobalShortcut(std::function<void()> pressed) : pressed_(std::move(pressed)) {
  backend_ = isWaylandSession() ? newPortalShortcut(pressed_) : newX11Grab(pressed_);
}

GlobalShortcut::~GlobalShortcut() = default;

ShortcutGrab GlobalShortcut::bind(const std::string& accelerator) {
  if (!backend_) return {ShortcutGrab::Result::Unavailable, kBindItYourself};
  ShortcutGrab grab = backend_->rebind(bound_, accelerator);
  if (grab.result == ShortcutGrab::Result::Bound) bound_ = accelerator;
  return grab;
}

}  // namespace velmo::gtk
