#pragma once

#include <cstdint>
#include <string_view>

namespace velmo::sync {

// CRC-32 (the polynomial of zip and PNG): every line of a log carries it, so
// a line damaged or half written by a file sync is recognised, never misread.
std::uint32_t crc32(std::string_view bytes);

}  // namespace velmo::sync
