#pragma once

namespace velmo::gtk {

// The desktop file's, the D-Bus name's, the icon's and the window class's.
inline constexpr const char* kApplicationId = "app.velmo.Velmo";

}  // namespace velmo::gtk
