/*
 * Runs preferredBackend over a table of environment values. It has to ask for "x11" just when both
 * displays are named and GDK_BACKEND is unset or empty; the other rows expect no preference.
 */
#include <gtest/gtest.h>

#include "shell/gtk/display_backend.hpp"

namespace velmo::gtk {
namespace {

TEST(PreferredBackend, XWaylandOnlyInAWaylandSessionWithXAndNoChoiceOfTheUser) {
  // A null pointer stands for an unset variable and "" for one set to nothing. For each of the
  // three variables the rows demand the same answer for both forms.
  struct Case {
    const char* waylandDisplay;
    const char* display;
    const char* gdkBackend;
    std::optional<std::string_view> expected;
  };
  const Case cases[] = {
      {"wayland-0", ":0", nullptr, "x11"},
      {"wayland-0", ":0", "", "x11"},           // empty: GTK would find no backend at all
      {"wayland-0", ":0", "wayland", std::nullopt},  // the user's choice wins
      {"wayland-0", ":0", "x11", std::nullopt},
      {"wayland-0", nullptr, nullptr, std::nullopt},  // no XWayland: Wayland or nothing
      {"wayland-0", "", nullptr, std::nullopt},
      {nullptr, ":0", nullptr, std::nullopt},  // X11 session
      {"", ":0", nullptr, std::nullopt},
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preferredBackend(c.waylandDisplay, c.display, c.gdkBackend), c.expected)
        << "WAYLAND_DISPLAY=" << (c.waylandDisplay ? c.waylandDisplay : "(unset)")
        << " DISPLAY=" << (c.display ? c.display : "(unset)")
        << " GDK_BACKEND=" << (c.gdkBackend ? c.gdkBackend : "(unset)");
  }
}

}  // namespace
}  // namespace velmo::gtk
