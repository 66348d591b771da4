#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/files/file_descriptor.hpp"
#include "app/files/file_io.hpp"

namespace velmo {

// The largest picture Velmo imports, lists or serves.
constexpr std::int64_t maxPictureBytes = std::int64_t{50} * 1024 * 1024;

// Whether `name` can be a picture of the media folder: one path element (no
// "/" or NUL, not "." or "..") with the extension of a picture WebKit shows
// (.jpg, .jpeg, .png, .webp or .gif, in any letter case).
bool isPictureName(std::string_view name);

// A picture of the media folder, open for reading.
struct PictureFile {
  FileDescriptor fd;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // since the epoch
};

// Opens `name` in `dir` if it is a picture the media folder may hold and
// serve: a picture name, a regular file of at most maxPictureBytes, reached
// without following a symbolic link (so none leads out of the folder), and
// opened without blocking (a FIFO must not stall the caller).
std::expected<PictureFile, ReadError> openPicture(const std::string& dir, std::string_view name);

}  // namespace velmo
