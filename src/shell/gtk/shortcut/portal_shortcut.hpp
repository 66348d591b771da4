#pragma once

#include <functional>
#include <memory>

#include "shell/gtk/shortcut/global_shortcut.hpp"

namespace velmo::gtk {

// The key bound through the XDG desktop portal's GlobalShortcuts, or nothing
// when the portal does not offer that interface. The desktop may ask the
// user to confirm or choose another key: the binding is the desktop's.
std::unique_ptr<GlobalShortcut::Backend> newPortalShortcut(std::function<void()>& pressed);

}  // namespace velmo::gtk
