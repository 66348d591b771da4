#pragma once

namespace velmo {

// A picture's or a screen's size in pixels.
struct PictureSize {
  int width = 0;
  int height = 0;

  bool operator==(const PictureSize&) const = default;
};

// The long side of a thumbnail, at most.
constexpr int thumbnailLongSide = 480;

// The size `picture` is shown at as a background that covers `screen`: scaled
// down, keeping its shape, until one side meets the screen's, or its own
// size when it is no larger than that already (nothing is scaled up).
PictureSize sizeToCover(PictureSize picture, PictureSize screen);

// `picture` scaled down, keeping its shape, so that its long side is at most
// thumbnailLongSide.
PictureSize thumbnailSize(PictureSize picture);

}  // namespace velmo
