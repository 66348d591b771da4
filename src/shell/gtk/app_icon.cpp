#include "shell/gtk/app_icon.hpp"

#include <gio/gio.h>

// The icon's GResource bundle, linked in as raw bytes like the page's.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    ".global velmo_icon_bundle_start\n"
    "velmo_icon_bundle_start:\n"
    ".incbin \"" VELMO_ICON_BUNDLE
    "\"\n"
    ".global velmo_icon_bundle_end\n"
    "velmo_icon_bundle_end:\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const char velmo_icon_bundle_start[];
extern "C" const char velmo_icon_bundle_end[];

namespace velmo::gtk {

void registerAppIcon() {
  GBytes* bytes = g_bytes_new_static(velmo_icon_bundle_start,
                                     static_cast<gsize>(velmo_icon_bundle_end - velmo_icon_bundle_start));
  GResource* icons = g_resource_new_from_data(bytes, nullptr);
  g_bytes_unref(bytes);
  if (icons == nullptr) return;  // a window without its icon is still a window
  g_resources_register(icons);
  g_resource_unref(icons);  // the global list keeps its own reference
}

}  // namespace velmo::gtk
