/*
 * Grabs a key through keybinder and runs the pressed callback when it is hit, swapping an old key
 * for a new one so that a failed swap leaves the old grab in place.
 */
#include "shell/gtk/shortcut/x11_grab.hpp"

#include <gtk/gtk.h>
#include <keybinder.h>

#include <string>

namespace velmo::gtk {
namespace {

class X11Grab final : public GlobalShortcut::Backend {
 public:
  explicit X11Grab(std::function<void()>& pressed) : pressed_(pressed) { keybinder_init(); }

  ShortcutGrab rebind(const std::string& previous, const std::string& accelerator) override {
    if (!accelerator.empty()) {
      guint key = 0;
      GdkModifierType modifiers{};
      gtk_accelerator_parse(accelerator.c_str(), &key, &modifiers);
      if (key == 0) return {ShortcutGrab::Result::Invalid, "\"" + accelerator + "\" is not a key"};
      // Going on with an unchanged key would register it twice, and the unbind below skips equal
      // keys, so the extra one would stay.
      if (accelerator == previous) return {ShortcutGrab::Result::Bound, ""};
      // Grabbed first: when another client holds the key the old one stays.
      if (!keybinder_bind(accelerator.c_str(), &X11Grab::onKey, this)) {
        char* label = gtk_accelerator_get_label(key, modifiers);
        ShortcutGrab taken{ShortcutGrab::Result::Taken, std::string(label) + " is taken by another application"};
        g_free(label);
        return taken;
      }
    }
    // Moving from F9 to F10 gets here with F10 already bound and drops F9; an empty accelerator
    // skips the grab and only drops the old key.
    if (!previous.empty() && previous != accelerator) keybinder_unbind(previous.c_str(), &X11Grab::onKey);
    return {ShortcutGrab::Result::Bound, ""};
  }

 private:
  static void onKey(const char*, void* self) { static_cast<X11Grab*>(self)->pressed_(); }

  std::function<void()>& pressed_;
};

}  // namespace

std::unique_ptr<GlobalShortcut::Backend> newX11Grab(std::function<void()>& pressed) {
  if (!keybinder_supported()) return nullptr;
  return std::make_unique<X11Grab>(pressed);
}

}  // namespace velmo::gtk
