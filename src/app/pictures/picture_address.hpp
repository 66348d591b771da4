#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// Imported pictures are served under the page's own origin, by the shell's
// app scheme, at this address followed by the picture's name.
inline constexpr std::string_view kPictureAddressPrefix = "app://velmo/wallpapers/";

// The address of the picture `name`, its bytes percent-encoded where a URL
// path needs them so.
std::string pictureAddress(std::string_view name);

// Which form of a picture a request asks for: the picture at most the size
// of the largest screen, or its thumbnail ("?thumb=1").
enum class PictureForm { screenSized, thumbnail };

struct PictureRequest {
  std::string name;
  PictureForm form = PictureForm::screenSized;
};

// The picture a request asks for, from the rest of its address after
// kPictureAddressPrefix (path and query); nothing when that is no picture
// name once percent-decoded (an encoded "/" or NUL, "..", a malformed
// escape, another extension) or the query is neither empty nor "thumb=1".
std::optional<PictureRequest> parsePictureRequest(std::string_view rest);

}  // namespace velmo
