#pragma once

namespace velmo::gtk {

// The desktop file's, the D-Bus name's, the icon's and the window class's.
inline constexpr const char* kApplicationId = "app.velmo.Velmo";
// The running application's object on the bus, as GApplication names it
// after the id.
inline constexpr const char* kApplicationObjectPath = "/app/velmo/Velmo";

}  // namespace velmo::gtk
