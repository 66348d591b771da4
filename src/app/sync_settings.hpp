#pragma once

// The settings rows of sync. Both hold JSON texts, like every setting; the
// device id is not among them: it lives in the data directory.
namespace velmo {

inline constexpr const char* syncFolderKey = "syncFolder";
inline constexpr const char* deviceNameKey = "deviceName";

}  // namespace velmo
