#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The largest picture Velmo reads or imports. Every wallpaper travels to the
// page whole, as a data URL, so a bigger file is refused rather than read.
constexpr std::int64_t maxImageBytes = std::int64_t{50} * 1024 * 1024;

// Why a picture could not be read; the listing treats them differently.
enum class ImageProblem {
  unreadable,      // open or read failed
  notRegularFile,  // a folder, FIFO, socket or device, after following links
  tooLarge,        // over maxImageBytes
};

struct ImageError {
  ImageProblem problem;
  std::string text;
};

// From the last "." of the last path element to the end, dot included;
// empty when that element has no ".".
std::string fileExtension(std::string_view path);

// The image MIME type for an extension, whatever its letter case.
std::string mimeTypeFor(std::string_view extension);

// The bytes of the picture at `path`. Opens without blocking (a FIFO must not
// stall the call), accepts only a regular file of at most maxImageBytes, and
// reads it into one buffer of its known size.
std::expected<std::string, ImageError> readImage(const std::string& path);

// "data:<mime>;base64,<bytes>", with the MIME type from `name`'s extension.
std::string dataURL(std::string_view name, std::string_view bytes);

// Writes `bytes` to a new file at `path` (created 0666 before the umask; an
// existing file is an error). A write that fails midway removes the file, so
// no truncated image is left to list.
std::expected<void, std::string> writeNewFile(const std::string& path, std::string_view bytes);

// Entry names of a directory in ascending byte order, "." and ".." left out.
std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir);

}  // namespace velmo
