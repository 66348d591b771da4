#include "sync/crc32.hpp"

#include <zlib.h>

namespace velmo::sync {

std::uint32_t crc32(std::string_view bytes) {
  // zlib's is the same checksum, worked out several bytes at a step: a first
  // merge checks a million lines.
  return static_cast<std::uint32_t>(::crc32_z(0UL, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace velmo::sync
