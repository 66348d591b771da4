#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "app/files/file_io.hpp"
#include "app/pictures/picture_files.hpp"
#include "app/pictures/picture_sizes.hpp"

namespace velmo {

// Scaled copies of the media folder's pictures, each made once and kept in
// a folder of the user's cache. A copy is named by its picture's name,
// length and modification time and by its own size, so a replaced picture or
// a new screen size gets a new copy, and making one removes the picture's
// older copies.
class PictureCache {
 public:
  using Make = std::function<std::expected<void, std::string>(const std::string& path)>;

  explicit PictureCache(std::string folder);

  // The copy of `picture` (named `name`) at `size`, opened for reading;
  // made first by `make`, which writes it as a file at the path it is
  // given, when it is not there yet.
  std::expected<OpenedFile, std::string> open(std::string_view name, const PictureFile& picture, PictureSize size,
                                              const Make& make) const;

 private:
  std::string folder;
};

}  // namespace velmo
