#include "launcher/malloc_tuning.hpp"

#include <cstdlib>

namespace velmo {

void fixMallocThresholds() {
  // glibc's own starting value. Set explicitly, it stops glibc moving this
  // threshold and the trimming one with it. One tunable only: glibc 2.36
  // passes just the first of a list on to the programs a program starts.
  ::setenv("GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=131072", 0);
}

}  // namespace velmo
