#include "app/formats/base64.hpp"

#include <array>
#include <cstdint>

namespace velmo {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value: half the lookups of one
// character at a time, which matters for pictures of tens of megabytes.
constexpr auto pairs = [] {
  std::array<char, 4096 * 2> table{};
  for (std::size_t v = 0; v < 4096; ++v) {
    table[2 * v] = alphabet[v >> 6];
    table[2 * v + 1] = alphabet[v & 63];
  }
  return table;
}();

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  appendBase64(out, bytes);
  return out;
}

void appendBase64(std::string& out, std::string_view bytes) {
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])); };
  // Grown once, without first zeroing what is about to be written. (The size
  // the callback receives is not used: libstdc++ 12 passes the capacity.)
  const std::size_t start = out.size();
  const std::size_t size = start + base64Size(bytes.size());
  out.resize_and_overwrite(size, [&](char* data, std::size_t) {
    char* next = data + start;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
      const std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
      const char* high = &pairs[2 * (group >> 12)];
      const char* low = &pairs[2 * (group & 4095)];
      next[0] = high[0];
      next[1] = high[1];
      next[2] = low[0];
      next[3] = low[1];
      next += 4;
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
      std::uint32_t group = byteAt(i) << 16;
      if (rest == 2) group |= byteAt(i + 1) << 8;
      next[0] = alphabet[group >> 18 & 63];
      next[1] = alphabet[group >> 12 & 63];
      next[2] = rest == 2 ? alphabet[group >> 6 & 63] : '=';
      next[3] = '=';
    }
    return size;
  });
}

}  // namespace velmo
