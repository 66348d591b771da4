/*
 * Reads pictures and wraps their bytes in data URLs. The MIME type follows from the name's
 * extension; the bytes are not examined.
 */
#include "app/pictures/wallpaper_files.hpp"

#include <algorithm>
#include <cctype>

#include "app/formats/base64.hpp"
#include "app/large_buffer.hpp"

namespace velmo {

std::string fileExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Cutting the folders off first keeps a dot in "a.b/c" from counting.
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot));
}

std::string mimeTypeFor(std::string_view extension) {
  std::string lower(extension);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == ".png") return "image/png";
  if (lower == ".gif") return "image/gif";
  if (lower == ".webp") return "image/webp";
  // Every other extension, the empty one included, is taken as JPEG.
  return "image/jpeg";
}

std::expected<std::string, ReadError> readImage(const std::string& path) {
  return readRegularFile(path, maxImageBytes);
}

std::string dataURL(std::string_view name, std::string_view bytes) {
  const std::string prefix = "data:" + mimeTypeFor(fileExtension(name)) + ";base64,";
  std::string url;
  // Reserved before anything is appended, so the huge-page advice applies to memory not yet
  // filled.
  reserveLarge(url, prefix.size() + base64Size(bytes.size()));
  url += prefix;
  appendBase64(url, bytes);
  return url;
}

}  // namespace velmo
