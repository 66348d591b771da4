#include "shell/gtk/app_icon.hpp"

#include <gio/gio.h>

#include "shell/gtk/embedded_file.hpp"

// The icon's GResource bundle, linked in as raw bytes like the page's.
VELMO_EMBED_FILE(velmo_icon_bundle, VELMO_ICON_BUNDLE);

namespace velmo::gtk {

void registerAppIcon() {
  GBytes* bytes = embeddedBytes(velmo_icon_bundle_start, velmo_icon_bundle_end);
  GResource* icons = g_resource_new_from_data(bytes, nullptr);
  g_bytes_unref(bytes);
  if (icons == nullptr) return;  // a window without its icon is still a window
  g_resources_register(icons);
  g_resource_unref(icons);  // the global list keeps its own reference
}

}  // namespace velmo::gtk
