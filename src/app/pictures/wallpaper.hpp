#pragma once

#include <string>

namespace velmo {

// An imported background image: its file name in the media directory and
// the address the page shows it by.
struct Wallpaper {
  std::string Name;
  std::string URL;

  bool operator==(const Wallpaper&) const = default;
};

}  // namespace velmo
