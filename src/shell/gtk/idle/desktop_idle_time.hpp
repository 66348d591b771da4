#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <string>

typedef struct _XDisplay Display;

namespace velmo::gtk {

// How long no input reached the desktop. On X11 the screen saver extension
// answers, on a connection of its own so any thread may ask; elsewhere
// Mutter's IdleMonitor or org.freedesktop.ScreenSaver over the session bus,
// where one of them exists.
class DesktopIdleTime {
 public:
  DesktopIdleTime() = default;
  ~DesktopIdleTime();
  DesktopIdleTime(const DesktopIdleTime&) = delete;
  DesktopIdleTime& operator=(const DesktopIdleTime&) = delete;

  std::expected<std::int64_t, std::string> idleMs();

 private:
  std::expected<std::int64_t, std::string> fromX11();

  std::mutex lock;
  Display* display = nullptr;
  bool triedX11 = false;
};

}  // namespace velmo::gtk
