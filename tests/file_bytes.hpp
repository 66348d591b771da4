#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace velmo::testing {

// A file's whole contents, byte for byte ("" when it cannot be read).
inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Creates or replaces a file with exactly these bytes.
inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace velmo::testing
