#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// `text` with each %XX escape replaced by its byte, as URLs and D-Bus
// addresses write them; nothing when an escape is cut short or not hex.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace velmo
