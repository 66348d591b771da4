#include "shell/pixbuf/picture_scaler.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace velmo::pixbuf {
namespace {

template <class T>
using Owned = std::unique_ptr<T, decltype(&g_object_unref)>;

std::string takeMessage(GError* error, const std::string& fallback) {
  std::string text = error != nullptr ? error->message : fallback;
  g_clear_error(&error);
  return text;
}

// EXIF orientations 5 to 8 turn the picture a quarter: width and height swap.
bool turnsAQuarter(const char* orientation) {
  return orientation != nullptr && orientation[0] >= '5' && orientation[0] <= '8' && orientation[1] == '\0';
}

// The stored size and the orientation, from the header: the loader is fed
// until it has made its (empty) pixbuf, which carries the orientation.
struct Header {
  int width = 0;
  int height = 0;
  bool turned = false;
};

// Keeps the stored size and asks the loader for the smallest pixbuf it can
// make. Closed early, a JPEG loader finishes the picture from made-up data:
// at the stored size, every header read of a camera photo cost over 70 MB
// and a whole decode; at an eighth of each side, a sixty-fourth of that.
void keepStoredSize(GdkPixbufLoader* loader, int width, int height, gpointer header) {
  static_cast<Header*>(header)->width = width;
  static_cast<Header*>(header)->height = height;
  gdk_pixbuf_loader_set_size(loader, 1, 1);
}

std::expected<Header, std::string> readHeader(const std::string& path) {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
  if (!file) return std::unexpected("cannot open " + path);
  Owned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new(), &g_object_unref);
  Header header;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(keepStoredSize), &header);
  GError* error = nullptr;
  guchar chunk[64 * 1024];
  GdkPixbuf* prepared = nullptr;
  while (prepared == nullptr) {
    const std::size_t read = std::fread(chunk, 1, sizeof chunk, file.get());
    if (read == 0) break;
    if (!gdk_pixbuf_loader_write(loader.get(), chunk, read, &error)) break;
    prepared = gdk_pixbuf_loader_get_pixbuf(loader.get());
  }
  // A small picture may come whole only once the loader is closed. Closing
  // early, once the size is known, complains of a truncated picture: that
  // is expected then.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), prepared == nullptr && error == nullptr ? &error : nullptr);
  if (prepared == nullptr && closed) prepared = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (prepared == nullptr) return std::unexpected(takeMessage(error, path + " is not a picture"));
  g_clear_error(&error);
  header.turned = turnsAQuarter(gdk_pixbuf_get_option(prepared, "orientation"));
  return header;
}

}  // namespace

std::expected<PictureSize, std::string> pictureSize(const std::string& path) {
  auto header = readHeader(path);
  if (!header) return std::unexpected(header.error());
  return header->turned ? PictureSize{header->height, header->width} : PictureSize{header->width, header->height};
}

std::expected<void, std::string> writeScaledJpeg(const std::string& from, const std::string& to, PictureSize size) {
  auto header = readHeader(from);
  if (!header) return std::unexpected(header.error());
  // Loading at the wanted size lets the JPEG decoder skip most of the work.
  const PictureSize stored = header->turned ? PictureSize{size.height, size.width} : size;
  GError* error = nullptr;
  Owned<GdkPixbuf> loaded(gdk_pixbuf_new_from_file_at_scale(from.c_str(), stored.width, stored.height, FALSE, &error),
                          &g_object_unref);
  if (!loaded) return std::unexpected(takeMessage(error, "cannot decode " + from));
  Owned<GdkPixbuf> shown(gdk_pixbuf_apply_embedded_orientation(loaded.get()), &g_object_unref);
  if (gdk_pixbuf_get_has_alpha(shown.get())) {
    constexpr guint32 kWindowColour = 0x0a0a0c;
    shown.reset(gdk_pixbuf_composite_color_simple(shown.get(), gdk_pixbuf_get_width(shown.get()),
                                                  gdk_pixbuf_get_height(shown.get()), GDK_INTERP_BILINEAR, 255, 8,
                                                  kWindowColour, kWindowColour));
  }
  if (!gdk_pixbuf_save(shown.get(), to.c_str(), "jpeg", &error, "quality", "88", nullptr)) {
    return std::unexpected(takeMessage(error, "cannot write " + to));
  }
  return {};
}

}  // namespace velmo::pixbuf
