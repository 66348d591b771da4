/*
 * Turns bytes into Base64 text in one pass over whole groups of three, then one step for the one
 * or two bytes left over.
 */
#include "app/base64.hpp"

#include <cstdint>

namespace velmo {

std::string base64Encode(std::string_view bytes) {
  std::string out;
  appendBase64(out, bytes);
  return out;
}

void appendBase64(std::string& out, std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t start = out.size();
  // Grown once and filled through a pointer: a 50 MiB picture is 70 million
  // characters, too many to append one by one.
  out.resize(start + base64Size(bytes.size()));
  // The code below writes four characters for each group begun, 8 for 5 bytes, so base64Size must
  // count the same.
  char* next = out.data() + start;
  // Through uint8_t first: where char is signed, 0xFF would widen to 0xFFFFFFFF and swamp its
  // neighbours.
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])); };
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    *next++ = alphabet[group >> 18 & 63];
    *next++ = alphabet[group >> 12 & 63];
    *next++ = alphabet[group >> 6 & 63];
    *next++ = alphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = byteAt(i) << 16;
    // "M" gives TQ== and "Ma" gives TWE=.
    if (rest == 2) group |= byteAt(i + 1) << 8;
    *next++ = alphabet[group >> 18 & 63];
    *next++ = alphabet[group >> 12 & 63];
    *next++ = rest == 2 ? alphabet[group >> 6 & 63] : '=';
    *next++ = '=';
  }
}

}  // namespace velmo
