#include "shell/gtk/page_files.hpp"

#include <gio/gio.h>

#include <string>

#include "shell/gtk/embedded_file.hpp"

// The GResource bundle made from frontend/dist at build time.
VELMO_EMBED_FILE(velmo_page_bundle, VELMO_PAGE_BUNDLE);

namespace velmo::gtk {
namespace {

GResource* bundle() {
  static GResource* const resource = [] {
    GBytes* bytes = embeddedBytes(velmo_page_bundle_start, velmo_page_bundle_end);
    GResource* loaded = g_resource_new_from_data(bytes, nullptr);
    g_bytes_unref(bytes);
    return loaded;
  }();
  return resource;
}

}  // namespace

GBytes* findPageFile(std::string_view path) {
  if (bundle() == nullptr) return nullptr;
  const std::string resourcePath = "/velmo/page/" + std::string(path);
  return g_resource_lookup_data(bundle(), resourcePath.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
}

}  // namespace velmo::gtk
