#pragma once

#include <string>
#include <string_view>

namespace velmo {

// Standard Base64 (RFC 4648): + and /, padded with =, no line breaks.
std::string base64Encode(std::string_view bytes);

// Appends the Base64 of `bytes` to `out`, growing it once: a large image is
// encoded straight into the answer that carries it.
void appendBase64(std::string& out, std::string_view bytes);

// Characters the Base64 of `byteCount` bytes takes.
constexpr std::size_t base64Size(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }

}  // namespace velmo
