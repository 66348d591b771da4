#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/files/file_io.hpp"

namespace velmo {

// The largest picture Velmo reads or imports. Every wallpaper travels to the
// page whole, as a data URL, so a bigger file is refused rather than read.
constexpr std::int64_t maxImageBytes = std::int64_t{50} * 1024 * 1024;

// From the last "." of the last path element to the end, dot included;
// empty when that element has no ".".
std::string fileExtension(std::string_view path);

// The image MIME type for an extension, whatever its letter case.
std::string mimeTypeFor(std::string_view extension);

// The bytes of the picture at `path`: a regular file of at most maxImageBytes.
std::expected<std::string, ReadError> readImage(const std::string& path);

// "data:<mime>;base64,<bytes>", with the MIME type from `name`'s extension.
std::string dataURL(std::string_view name, std::string_view bytes);

}  // namespace velmo
