#pragma once

#include <functional>

namespace velmo::gtk {

// Queues `task` to run on the GTK main thread. Tasks run in the order they
// were queued, never inside this call, whichever thread queues them.
void postToMainThread(std::function<void()> task);

// Runs every task already queued; used once the main loop has ended so that
// no thread is left waiting for an answer from the interface thread.
void drainMainThread();

}  // namespace velmo::gtk
