#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace velmo {

// The file system's error text: the operation, the path and the reason,
// e.g. "open /tmp/x: No such file or directory".
inline std::string systemError(std::string_view operation, std::string_view path, int error) {
  return std::string(operation) + " " + std::string(path) + ": " + std::generic_category().message(error);
}

}  // namespace velmo
