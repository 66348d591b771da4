/*
 * Picks the window executable by looking next to the running binary first, then falling back to
 * the path compiled in.
 */
#include "shell/gtk/commands/window_program.hpp"

#include <glib.h>

namespace velmo::gtk {

std::string windowProgram() {
  if (char* self = g_file_read_link("/proc/self/exe", nullptr)) {
    char* dir = g_path_get_dirname(self);
    char* beside = g_build_filename(dir, "velmo-window", nullptr);
    const bool found = g_file_test(beside, G_FILE_TEST_IS_EXECUTABLE);
    // Copied before g_free releases the buffer.
    std::string path = beside;
    g_free(beside);
    g_free(dir);
    g_free(self);
    if (found) return path;
  }
  return VELMO_WINDOW_PROGRAM;
}

}  // namespace velmo::gtk
