#include "shell/gtk/page_files.hpp"

#include <gio/gio.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

// Pages of the executable, once read, stay in the process for its whole life,
// and the page reads each file about once. They are clean pages of a file:
// handed back to the kernel, a later read maps them in again.
void releaseBundlePages() {
  const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first =
      (reinterpret_cast<std::uintptr_t>(velmo_page_bundle_start) + pageSize - 1) & ~(pageSize - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(velmo_page_bundle_end) & ~(pageSize - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace

GBytes* findPageFile(std::string_view path) {
  if (bundle() == nullptr) return nullptr;
  const std::string resourcePath = "/velmo/page/" + std::string(path);
  guint32 flags = 0;
  if (!g_resource_get_info(bundle(), resourcePath.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, &flags,
                           nullptr)) {
    return nullptr;
  }
  GBytes* found =
      g_resource_lookup_data(bundle(), resourcePath.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (found == nullptr) return nullptr;
  // A compressed file comes back unpacked into memory of its own; any other
  // is copied, so that the bundle's pages can go at once.
  if ((flags & G_RESOURCE_FLAGS_COMPRESSED) == 0) {
    gsize size = 0;
    const void* data = g_bytes_get_data(found, &size);
    GBytes* copy = g_bytes_new(data, size);
    g_bytes_unref(found);
    found = copy;
  }
  releaseBundlePages();
  return found;
}

}  // namespace velmo::gtk
