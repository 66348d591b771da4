#pragma once

#include <cstddef>
#include <string>

namespace velmo {

// Reserves room for `size` bytes in `buffer`, to be written straight after.
// Filling a fresh buffer of megabytes costs a page fault per 4 KiB page, and
// those faults, not the copying, were most of the time a list of large
// wallpapers took (a third of a second per 133 MB on a virtual machine), so
// such a buffer asks the kernel for huge pages. That is advice: where the
// kernel offers none, the buffer is reserved as usual.
void reserveLarge(std::string& buffer, std::size_t size);

// The whole memory pages inside [first, last), for advice to the kernel about
// part of a buffer: the partial pages at either end may hold the allocator's
// own data. Empty (length 0) when no whole page lies inside.
struct PageSpan {
  char* start;
  std::size_t length;
};
PageSpan wholePagesWithin(const char* first, const char* last);

}  // namespace velmo
