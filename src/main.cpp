#include <cstdlib>
#include <iostream>

#include "app/app.hpp"
#include "app/language/translation.hpp"
#include "shell/gtk/shell.hpp"
#ifdef VELMO_TEST_BUILD
#include "shell/gtk/test_support.hpp"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  velmo::useEnvironmentLocale();
  velmo::App app;
  const velmo::gtk::WindowOptions options{
      .title = "Velmo",
      .width = 1280,
      .height = 720,
      .background = {.red = 10, .green = 10, .blue = 12, .alpha = 1},
      .pageFullscreen = true,
  };
#ifdef VELMO_TEST_BUILD
  // Real-app tests shorten the coach's minutes; the shipped build never reads this.
  if (const char* minute = std::getenv("VELMO_TEST_MINUTE_MS")) app.setMinuteMs(std::atoll(minute));
  const velmo::gtk::TestSupport testSupport = velmo::gtk::testSupport();
  // The test build reads no command line: WebKitWebDriver adds its own.
  const auto ran = velmo::gtk::runShell(options, app, {}, &testSupport);
#else
  const auto ran = velmo::gtk::runShell(options, app, {argv, argv + argc});
#endif
  if (!ran) std::cerr << "Error: " << ran.error() << '\n';
  return 0;
}
