/*
 * Reserves string storage and, for big buffers, advises the kernel about the whole pages inside
 * it, because madvise() rejects a start that is not page-aligned.
 */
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
  const PageSpan pages = wholePagesWithin(buffer.data(), buffer.data() + size);
  if (pages.length > 0) madvise(pages.start, pages.length, MADV_HUGEPAGE);
}

PageSpan wholePagesWithin(const char* first, const char* last) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The start rounds up and the end down: with 4096-byte pages, 5000 to 13000 becomes 8192 to
  // 12288, one page.
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(first) + page - 1) / page * page;
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(last) / page * page;
  return {reinterpret_cast<char*>(from), to > from ? to - from : 0};
}

}  // namespace velmo
