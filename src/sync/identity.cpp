/*
 * Draws four 32-bit words from std::random_device and spells each as eight hex digits, lowest four
 * bits first.
 */
#include "sync/identity.hpp"

#include <random>

namespace velmo::sync {

std::string randomIdentity() {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device entropy;
  std::string id;
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = entropy();
    for (int i = 0; i < 8; ++i, bits >>= 4) id += digits[bits & 0xF];
  }
  return id;
}

}  // namespace velmo::sync
