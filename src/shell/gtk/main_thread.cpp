#include "shell/gtk/main_thread.hpp"

#include <glib.h>

#include <utility>

namespace velmo::gtk {

void postToMainThread(std::function<void()> task) {
  auto* heapTask = new std::function<void()>(std::move(task));
  // Same-priority idle sources run in the order they were added, which keeps
  // window operations in issue order.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heapTask, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void drainMainThread() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace velmo::gtk
