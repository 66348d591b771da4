#pragma once

namespace velmo::gtk {

// Makes the application icon's PNGs, carried inside the executable, part of
// the icon theme (under GtkApplication's resource path for the application
// id), so the window has its icon also when Velmo runs from the build tree,
// without the icon installed. Call once, before GTK starts.
void registerAppIcon();

}  // namespace velmo::gtk
