#pragma once

namespace velmo::gtk {

// Must run before GTK or WebKit start: it only steers WebKit's choice of
// renderer through the environment its processes inherit.
void preferSharedMemoryRendererWithoutGpu();

}  // namespace velmo::gtk
