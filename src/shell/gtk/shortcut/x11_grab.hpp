#pragma once

#include <functional>
#include <memory>

#include "shell/gtk/shortcut/global_shortcut.hpp"

namespace velmo::gtk {

// A key grab on the X root window (keybinder-3.0), or nothing when the
// display is not X11.
std::unique_ptr<GlobalShortcut::Backend> newX11Grab(std::function<void()>& pressed);

}  // namespace velmo::gtk
