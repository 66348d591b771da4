#pragma once

#include <string>
#include <string_view>

namespace velmo {

// Standard Base64 (RFC 4648): + and /, padded with =, no line breaks.
std::string base64Encode(std::string_view bytes);

}  // namespace velmo
