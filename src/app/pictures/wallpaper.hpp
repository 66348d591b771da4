#pragma once

#include <string>

namespace velmo {

// An imported background image: its file name in the media directory and
// its content as a data URL.
struct Wallpaper {
  std::string Name;
  std::string URL;

  bool operator==(const Wallpaper&) const = default;
};

}  // namespace velmo
