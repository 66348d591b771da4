#pragma once

#include <expected>
#include <string>

#include "app/pictures/picture_sizes.hpp"

// Picture decoding with GdkPixbuf, for the scaled copies of imported
// pictures. Safe on any thread; each call blocks its caller.
namespace velmo::pixbuf {

// The size the picture at `path` is shown at, its EXIF orientation applied,
// read from the start of the file only.
std::expected<PictureSize, std::string> pictureSize(const std::string& path);

// Decodes the picture at `from`, turned as its EXIF orientation says, and
// writes it at `size` (as shown) as a JPEG file at `to`; transparent parts
// come out in the window's dark background colour.
std::expected<void, std::string> writeScaledJpeg(const std::string& from, const std::string& to, PictureSize size);

}  // namespace velmo::pixbuf
