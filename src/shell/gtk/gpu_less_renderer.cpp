#include "shell/gtk/gpu_less_renderer.hpp"

#include <glib.h>

namespace velmo::gtk {

// Without a DRM device (a virtual display, a GPU-less virtual machine)
// WebKitGTK 2.50's DMA-BUF renderer falls back to a path that, measured here
// under Xvfb, costs ten times the first-frame time and six times the CPU of
// its shared-memory renderer. This can go once WebKitGTK picks the cheaper
// renderer by itself when no GPU is there. A value the user set still wins.
void preferSharedMemoryRendererWithoutGpu() {
  if (!g_file_test("/dev/dri", G_FILE_TEST_IS_DIR)) {
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  }
}

}  // namespace velmo::gtk
