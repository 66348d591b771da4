#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/shortcut_status.hpp"

namespace velmo::gtk {

// One global key that runs `pressed`. On X11 the key is grabbed on the root
// window (with the lock-key variants); in a Wayland session, where no
// application may grab keys, the desktop portal's GlobalShortcuts binds it
// when the portal offers that, and otherwise the user binds `velmo --toggle`
// in the desktop's own settings. Main thread only.
class GlobalShortcut {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    // Binds `accelerator` in place of `previous` (either may be ""); on
    // failure `previous` stays bound.
    virtual ShortcutGrab rebind(const std::string& previous, const std::string& accelerator) = 0;
  };

  explicit GlobalShortcut(std::function<void()> pressed);
  ~GlobalShortcut();

  ShortcutGrab bind(const std::string& accelerator);

 private:
  std::function<void()> pressed_;
  std::unique_ptr<Backend> backend_;
  std::string bound_;
};

// How to bind the command where no application can bind a key.
inline constexpr const char* kBindItYourself =
    "This desktop lets no application take a global key. Bind the command velmo --toggle to a key in its "
    "keyboard settings.";

}  // namespace velmo::gtk
