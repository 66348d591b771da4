#pragma once

#include <cstdint>
#include <string>

namespace velmo {

// Where an export was written, and how many sessions it holds.
struct ExportedFile {
  std::string Path;
  std::int64_t Count = 0;

  bool operator==(const ExportedFile&) const = default;
};

}  // namespace velmo
