#pragma once

namespace velmo {

// Fixes the C library's thresholds for handing large freed blocks back to
// the system, for the programs `velmo` runs and the WebKit processes the
// window starts. Left to itself, glibc raises them each time a large block
// is freed and then keeps such blocks for reuse: the window's two busiest
// processes held several megabytes they had finished with after start-up.
// A value the user has set is kept.
void fixMallocThresholds();

}  // namespace velmo
