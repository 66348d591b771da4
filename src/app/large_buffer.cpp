#include "app/large_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace velmo {

namespace {
// Below one huge page's size there is nothing to gain.
constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;
}  // namespace

void reserveLarge(std::string& buffer, std::size_t size) {
  buffer.reserve(size);
  if (size < kHugePageBytes) return;
  // The whole pages inside the buffer: the allocator's own bookkeeping may
  // share the partial ones at either end.
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t from = (begin + page - 1) / page * page;
  const std::uintptr_t to = (begin + size) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace velmo
