#include "app/app.hpp"
#include "app/port.hpp"

namespace velmo {
namespace {

constexpr int miniWidth = 300;
constexpr int miniHeight = 130;
constexpr int miniRightOffset = 320;  // the width plus a 20 margin
constexpr int miniTop = 20;
constexpr int fallbackScreenWidth = 1920;
constexpr int restoredWidth = 1280;
constexpr int restoredHeight = 800;

}  // namespace

void App::EnterMiniWindow() {
  auto pass = admit();
  if (!pass) return;

  // The size to come back to is the normal one, not a maximised or
  // fullscreen size the compact window would never be restored from.
  port->leaveFullscreenAndMaximised();
  const WindowSize size = port->windowSize();
  {
    std::scoped_lock guard(prevSizeLock);
    prevW = size.width;
    prevH = size.height;
  }
  port->setAlwaysOnTop(true);
  port->setWindowSize(miniWidth, miniHeight);

  int screenWidth = fallbackScreenWidth;
  if (auto screens = port->screens()) {
    for (const ScreenInfo& screen : *screens) {
      if (screen.isCurrent) {
        screenWidth = screen.width;
        break;
      }
    }
  }
  port->setWindowPosition(screenWidth - miniRightOffset, miniTop);
}

void App::ExitMiniWindow() {
  auto pass = admit();
  if (!pass) return;

  int width = 0;
  int height = 0;
  {
    std::scoped_lock guard(prevSizeLock);
    width = prevW;
    height = prevH;
  }
  port->setAlwaysOnTop(false);
  if (width > 0) {
    port->setWindowSize(width, height);
  } else {
    port->setWindowSize(restoredWidth, restoredHeight);
  }
  port->centreWindow();
}

}  // namespace velmo
