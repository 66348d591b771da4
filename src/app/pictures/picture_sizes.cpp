/*
 * Reduces each request to one factor for both sides, which keeps the shape up to rounding.
 */
#include "app/pictures/picture_sizes.hpp"

#include <algorithm>
#include <cmath>

namespace velmo {
namespace {

PictureSize scaled(PictureSize picture, double factor) {
  if (factor >= 1) return picture;
  // A very thin picture keeps at least one pixel: 4000x2 at 0.12 gives 480x1.
  return {std::max(1, static_cast<int>(std::lround(picture.width * factor))),
          std::max(1, static_cast<int>(std::lround(picture.height * factor)))};
}

}  // namespace

PictureSize sizeToCover(PictureSize picture, PictureSize screen) {
  if (picture.width <= 0 || picture.height <= 0 || screen.width <= 0 || screen.height <= 0) return picture;
  // The larger ratio leaves no gap: 4000x3000 on 1920x1080 takes 0.48, not 0.36, giving 1920x1440.
  return scaled(picture, std::max(static_cast<double>(screen.width) / picture.width,
                                  static_cast<double>(screen.height) / picture.height));
}

PictureSize thumbnailSize(PictureSize picture) {
  const int longSide = std::max(picture.width, picture.height);
  if (longSide <= 0) return picture;
  return scaled(picture, static_cast<double>(thumbnailLongSide) / longSide);
}

}  // namespace velmo
