#pragma once

namespace velmo {

// The desktop file's, the D-Bus name's, the icon's and the window class's.
inline constexpr const char* kApplicationId = "app.velmo.Velmo";
// The running application's object on the bus, as GApplication names it
// after the id.
inline constexpr const char* kApplicationObjectPath = "/app/velmo/Velmo";

// `velmo --status` asks the running Velmo with one call of this method on
// the application's object: (b json) -> (s text).
inline constexpr const char* kStatusInterface = "app.velmo.Velmo.Status";
inline constexpr const char* kStatusMethod = "Get";

}  // namespace velmo
