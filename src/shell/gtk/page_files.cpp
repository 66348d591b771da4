#include "shell/gtk/page_files.hpp"

#include <gio/gio.h>

#include <string>

// The GResource bundle made from frontend/dist at build time, linked in as raw
// bytes. Generated C arrays would take minutes and gigabytes to compile for
// the wallpapers; .incbin copies the file as it is.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    ".global velmo_page_bundle_start\n"
    "velmo_page_bundle_start:\n"
    ".incbin \"" VELMO_PAGE_BUNDLE
    "\"\n"
    ".global velmo_page_bundle_end\n"
    "velmo_page_bundle_end:\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const char velmo_page_bundle_start[];
extern "C" const char velmo_page_bundle_end[];

namespace velmo::gtk {
namespace {

GResource* bundle() {
  static GResource* const resource = [] {
    GBytes* bytes = g_bytes_new_static(velmo_page_bundle_start,
                                       static_cast<gsize>(velmo_page_bundle_end - velmo_page_bundle_start));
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
