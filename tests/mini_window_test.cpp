/*
 * Checks how the app shrinks its window to a small pinned one and brings it back. The fake port
 * supplies sizes and screens and records each window call as text. Most tests compare that whole
 * list, so the order of the calls is part of what they fix.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "app_fixture.hpp"

namespace velmo {
namespace {

using testing::StartedApp;
using Operations = std::vector<std::string>;

class MiniWindow : public StartedApp {};

TEST_F(MiniWindow, EnterShrinksAndPinsTheWindowAndExitRestoresTheSize) {
  port.size = {1000, 600};
  app.EnterMiniWindow();
  EXPECT_EQ(port.operations, (Operations{"on top", "size 300x130", "position 2240,20"}));

  port.operations.clear();
  app.ExitMiniWindow();
  // Leaving restores the size but not the earlier place: the window is centred.
  EXPECT_EQ(port.operations, (Operations{"not on top", "size 1000x600", "centre"}));
}

TEST_F(MiniWindow, EnteringFromMaximisedOrFullscreenLeavesItFirstAndRemembersTheNormalSize) {
  port.size = {2560, 1440};
  // The window now fills 2560x1440, but the size to return to is the normal one, 900x500.
  port.normalSize = WindowSize{900, 500};
  app.EnterMiniWindow();
  EXPECT_EQ(port.operations,
            (Operations{"leave fullscreen and maximised", "on top", "size 300x130", "position 2240,20"}));

  port.operations.clear();
  app.ExitMiniWindow();
  EXPECT_EQ(port.operations, (Operations{"not on top", "size 900x500", "centre"}));
}

TEST_F(MiniWindow, ExitWithoutEnterRestoresTheDefaultSize) {
  app.ExitMiniWindow();
  EXPECT_EQ(port.operations, (Operations{"not on top", "size 1280x800", "centre"}));
}

TEST_F(MiniWindow, EnteringTwiceRemembersTheCompactSize) {
  app.EnterMiniWindow();
  app.EnterMiniWindow();
  port.operations.clear();
  app.ExitMiniWindow();
  // The second enter finds the window already at 300x130 and remembers that in place of the
  // original size.
  EXPECT_EQ(port.operations, (Operations{"not on top", "size 300x130", "centre"}));
}

TEST_F(MiniWindow, PositionUsesTheCurrentScreenOrFallsBackTo1920) {
  // The window ends 20 pixels from the right edge, so x is the screen width less 300 + 20: 1440
  // gives 1120 and the fallback of 1920 gives 1600. A screen that is not current is ignored, even
  // if it is the only one.
  const struct {
    const char* name;
    std::expected<std::vector<ScreenInfo>, std::string> screens;
    std::string position;
  } cases[] = {
      {"the second of two screens holds the window", std::vector<ScreenInfo>{{false, 3840}, {true, 1440}},
       "position 1120,20"},
      {"no screen is current", std::vector<ScreenInfo>{{false, 3840}}, "position 1600,20"},
      {"no screens at all", std::vector<ScreenInfo>{}, "position 1600,20"},
      {"the screen list fails", std::unexpected("no display"), "position 1600,20"},
  };
  for (const auto& c : cases) {
    port.screenList = c.screens;
    port.operations.clear();
    app.EnterMiniWindow();
    EXPECT_EQ(port.operations.back(), c.position) << c.name;
  }
}

TEST_F(MiniWindow, OverlappingCallsNeverRestoreAMixedSize) {
  // Each size the window reports has a height of width + 1.
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 50; ++round) {
        {
          // Width and height change together under the port's lock, so a mismatched pair cannot
          // come from this write.
          std::scoped_lock guard(port.lock);
          port.size = {400 + i, 401 + i};
        }
        app.EnterMiniWindow();
        app.ExitMiniWindow();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const std::string& operation : port.operations) {
    int width = 0, height = 0;
    // Other operations do not match the pattern and are passed over, as is the compact 300x130,
    // whose height does not follow the width + 1 rule.
    if (std::sscanf(operation.c_str(), "size %dx%d", &width, &height) == 2 && width != 300) {
      EXPECT_EQ(height, width + 1) << operation;
    }
  }
}

}  // namespace
}  // namespace velmo
