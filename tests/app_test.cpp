/*
 * Runs a real App on a fake desktop, with environment variables that put its data in temporary
 * folders, and checks start-up, shutdown and the validation of settings. Results are read from the
 * App's answers, from what the port recorded and from SQL run directly on the database file. Tests
 * that must prepare the folders or the order of calls create the App themselves; those on the
 * fixture get one that is already started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "app/app.hpp"
#include "app_fixture.hpp"
#include "environment.hpp"
#include "fake_port.hpp"
#include "printers.hpp"
#include "sqlite_probe.hpp"
#include "temp_dir.hpp"
#include "velmo/version.hpp"

namespace velmo {
namespace {

// Gives two lower-case digits for each byte, high half first: 0xEF becomes "ef". Reading the bytes
// as unsigned char keeps the index from going negative for values above 0x7F.
std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

using namespace std::chrono_literals;
using testing::FakePort;
using testing::querySql;
using testing::ScopedEnv;
using testing::StartedApp;
using testing::TempDir;

unsigned permissions(const std::string& path) {
  // Zeroed, so that a failing stat gives 0, which no expected mode equals.
  struct stat info {};
  ::stat(path.c_str(), &info);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  return info.st_mode & 07777;
}

TEST(AppStartup, FirstStartCreatesTheFoldersAndDatabaseAndASecondStartReusesThem) {
  TempDir home;
  ScopedEnv config("XDG_CONFIG_HOME", home.path("config"));
  const std::string dataDir = home.path("config") + "/Velmo";
  // With no mask, the modes on disk are the ones the App asked for. Under a common mask of 022, a
  // request for 0777 would also end as 0755 and pass unnoticed.
  const mode_t oldMask = ::umask(0);
  {
    FakePort port;
    App app;
    app.startup(port);
    EXPECT_EQ(port.logged, std::vector<std::string>{});
    ASSERT_TRUE(app.SaveSession({.StartedAt = 1, .DurationSec = 90}));
    ASSERT_TRUE(app.SetSetting("timerAnimation", "true"));
    app.shutdown();
  }
  ::umask(oldMask);
  EXPECT_EQ(permissions(dataDir), 0755u);
  EXPECT_EQ(permissions(dataDir + "/wallpapers"), 0755u);
  EXPECT_EQ(querySql(dataDir + "/velmo.db", "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "3");

  // A new App on the same folder: the 90 seconds and the setting can only come from the database
  // the first one left.
  FakePort port;
  App again;
  again.startup(port);
  EXPECT_EQ(again.GetSummary()->TotalSec, 90);
  EXPECT_EQ(again.GetSettings().value(), (Settings{{"timerAnimation", "true"}}));
  again.shutdown();
}

TEST(AppStartup, DataDirectoryFollowsXdgConfigHomeThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;  // relative to the temporary folder when not absolute
    std::string expected;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME set", "xdg", "xdg/Velmo"},
      {"XDG_CONFIG_HOME unset", std::nullopt, "home/.config/Velmo"},
      {"XDG_CONFIG_HOME relative, which XDG says to ignore", "relative", "home/.config/Velmo"},
  };
  for (const Case& c : cases) {
    TempDir root;
    // "xdg" becomes an absolute path under the temporary folder, "relative" is passed on as it
    // stands, and an empty optional stays empty.
    const std::optional<std::string> xdg =
        c.xdg && *c.xdg != "relative" ? std::optional(root.path(*c.xdg)) : c.xdg;
    ScopedEnv config("XDG_CONFIG_HOME", xdg);
    // Set in each case, so that the fallback to HOME/.config also ends inside the temporary
    // folder.
    ScopedEnv home("HOME", root.path("home"));
    FakePort port;
    App app;
    app.startup(port);
    app.shutdown();
    EXPECT_TRUE(std::filesystem::exists(root.path(c.expected) + "/velmo.db")) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(root.path(c.expected) + "/wallpapers")) << c.name;
  }
}

TEST(AppStartup, BlockedDataDirectoryLogsBothFailuresAndTheAppKeepsAnswering) {
  TempDir home;
  // The data directory would be the folder Velmo directly under this one, and the next line puts a
  // plain file in its place.
  ScopedEnv config("XDG_CONFIG_HOME", home.path());
  std::ofstream(home.path("Velmo")) << "a plain file where the folder belongs";
  FakePort port;
  App app;
  app.startup(port);

  // Two entries, in this order: start-up goes on to open the store even after the folder could not
  // be made.
  EXPECT_EQ(port.logged, (std::vector<std::string>{"mkdir data dir: mkdir " + home.path("Velmo") + ": Not a directory",
                                                   "open store: unable to open database file"}));
  EXPECT_EQ(app.GetVersion(), kVersion);
  const std::string noStore = "the session store is not available: it could not be opened at start-up";
  EXPECT_EQ(app.SaveSession({}).error(), noStore);
  EXPECT_EQ(app.GetSummary().error(), noStore);
  EXPECT_EQ(app.GetContributions(365).error(), noStore);
  EXPECT_EQ(app.GetDailyTotals(0, 1).error(), noStore);
  EXPECT_EQ(app.GetSettings().error(), noStore);
  EXPECT_EQ(app.SetSetting("timerAnimation", "true").error(), noStore);
  // Only the failure is checked here, not its text, unlike the store calls above.
  EXPECT_FALSE(app.ListWallpapers());
  // The window does not depend on the store, so the port must still record operations.
  app.EnterMiniWindow();
  EXPECT_FALSE(port.operations.empty());
  app.shutdown();
}

TEST(AppLifecycle, CallsBeforeStartupWaitAndSeeTheStoredSettings) {
  TempDir home;
  ScopedEnv config("XDG_CONFIG_HOME", home.path());
  {
    FakePort port;
    App earlier;
    earlier.startup(port);
    // Stored by an earlier App, so that a call which answered without waiting for the store would
    // show up as an error or an empty result.
    ASSERT_TRUE(earlier.SetSetting("background", R"({"kind":"preset","value":"lofi-cafe"})"));
    earlier.shutdown();
  }
  FakePort port;
  App app;
  auto early = std::async(std::launch::async, [&] { return app.GetSettings(); });
  // The sleep only makes the early call likely to come first. If it comes late, the expected
  // answer is the same, so timing cannot fail the test.
  std::this_thread::sleep_for(20ms);  // give the call the chance to run ahead of startup
  app.startup(port);
  auto settings = early.get();
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(settings->size(), 1u);
  app.shutdown();
}

TEST(AppLifecycle, ShutdownWithoutStartupReleasesWaitingCalls) {
  App app;
  // Whether this call begins before or after shutdown, it must end with the same error. If
  // shutdown did not release it, `get` below would block for good.
  auto waiting = std::async(std::launch::async, [&] { return app.GetSummary(); });
  app.shutdown();
  EXPECT_EQ(waiting.get().error(), "the application is shutting down");
  // The version needs neither the store nor a running App.
  EXPECT_EQ(app.GetVersion(), kVersion);
}

class AppRunning : public StartedApp {};

TEST_F(AppRunning, ShutdownWaitsForCallsInFlightThenRefusesNewOnes) {
  std::ofstream(home.path("picture.png")) << "png bytes";
  port.dialogAnswer = home.path("picture.png");
  // Must come before the import starts, or the dialog could answer at once and leave no call in
  // flight.
  port.holdDialogs();
  auto import = std::async(std::launch::async, [&] { return app.ImportWallpaper(); });
  // Without this wait, shutdown could win the race and refuse the import instead of waiting for
  // it.
  port.waitForDialog();

  auto closing = std::async(std::launch::async, [&] { app.shutdown(); });
  // A timeout is the wanted outcome: after 50 ms shutdown is still blocked by the import.
  EXPECT_EQ(closing.wait_for(50ms), std::future_status::timeout) << "shutdown must wait for the open dialog";
  port.releaseDialog();
  // The import already in flight finishes normally, though shutdown has begun.
  auto imported = import.get();
  ASSERT_TRUE(imported) << imported.error();
  closing.get();

  EXPECT_EQ(app.GetSummary().error(), "the application is shutting down");
  EXPECT_EQ(app.ListWallpapers().error(), "the application is shutting down");
}

TEST_F(AppRunning, SettingsHoldOnlyValuesThePageCanParse) {
  // The pair sits on either side of the limit: 64 levels are accepted, 65 refused.
  const std::string nested64 = std::string(64, '[') + std::string(64, ']');
  const std::string nested65 = std::string(65, '[') + std::string(65, ']');
  // Never closed, so it is both invalid and too deep. The expected text is the one about depth, so
  // the nesting must be noticed before the missing brackets are.
  const std::string nestedDeep = std::string(100000, '[');
  const struct {
    std::string value;
    std::string problem;  // empty: accepted
  } cases[] = {
      {"", "is not a JSON text"},
      {"lofi-cafe", "is not a JSON text"},
      {"{\"kind\":", "is not a JSON text"},
      {"1 2", "is not a JSON text"},
      {"\xEF\xBB\xBF{\"kind\":\"preset\"}", "starts with a byte-order mark"},
      {R"("\ud800")", "is not a JSON text"},         // a lone surrogate escape
      {R"("\udc00\ud800")", "is not a JSON text"},  // reversed pair
      {"\"\xff\"", "is not a JSON text"},          // not UTF-8
      {nested65, "is nested deeper than 64 levels"},
      {nestedDeep, "is nested deeper than 64 levels"},
      {nested64, ""},
      {R"("\ud83d\ude00")", ""},  // a proper pair
      {" false ", ""},
  };
  const std::string db = dataDir() + "/velmo.db";
  for (const auto& c : cases) {
    auto set = app.SetSetting("k", c.value);
    if (c.problem.empty()) {
      EXPECT_TRUE(set) << c.value.substr(0, 80);
    } else {
      // Cut to 80 bytes, as one of the values is 100000 bytes long.
      EXPECT_EQ(set.error(), "the value of setting \"k\" " + c.problem) << c.value.substr(0, 80);
    }
  }

  // Rows another program wrote: each refused value is left out of the
  // answer, and hides none of the good ones.
  querySql(db, "DELETE FROM settings");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The value goes in as a hex blob cast to text, which needs no SQL quoting and keeps bytes
    // that are not UTF-8: a quoted 0xFF is written as x'22ff22'. The case's index becomes the key.
    querySql(db, "INSERT INTO settings (key, value) VALUES ('k" + std::to_string(i) + "', CAST(x'" +
                     hex(cases[i].value) + "' AS TEXT))");
  }
  Settings expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Leaves k10, k11 and k12: the 64 levels, the proper surrogate pair and " false ", whose
    // spaces are kept.
    if (cases[i].problem.empty()) expected["k" + std::to_string(i)] = cases[i].value;
  }
  EXPECT_EQ(app.GetSettings().value(), expected);
}

TEST_F(AppRunning, TheLanguageIsSystemOrALanguageThePageSpeaks) {
  const std::string refused = R"(the value of setting "language" is neither "system" nor one of the languages )"
                              R"("en", "de", "fr", "es", "pt-BR", "it", "ja")";
  // Values that are valid JSON but no known tag get the long text. A bare de fails earlier, as it
  // is no JSON at all.
  const struct {
    std::string value;
    std::string error;  // empty: accepted
  } cases[] = {
      {R"("system")", ""},
      {R"("en")", ""},
      {R"("de")", ""},
      {R"("fr")", ""},
      {R"("es")", ""},
      {R"("pt-BR")", ""},
      {R"("it")", ""},
      {R"("ja")", ""},
      {R"( "ja" )", ""},
      // Tags are exact: the page matches them as written.
      {R"("pt-br")", refused},
      {R"("pt")", refused},
      {R"("de-DE")", refused},
      {R"("EN")", refused},
      {R"("System")", refused},
      {R"("")", refused},
      {R"("de\u0000")", refused},
      {"null", refused},
      {R"(["de"])", refused},
      {R"({"tag":"de"})", refused},
      {"7", refused},
      {"de", R"(the value of setting "language" is not a JSON text)"},
  };
  for (const auto& c : cases) {
    auto set = app.SetSetting("language", c.value);
    if (c.error.empty()) {
      EXPECT_TRUE(set) << c.value << ": " << set.error();
      // Read back exactly as given, so the "ja" written with spaces around it keeps them.
      EXPECT_EQ(app.GetSettings().value().at("language"), c.value);
    } else {
      EXPECT_EQ(set.error(), c.error) << c.value;
    }
  }

  // A refused value written by another program reads as no choice (the
  // page then follows the system) and hides no other setting.
  querySql(dataDir() + "/velmo.db", R"(UPDATE settings SET value = '"klingon"' WHERE key = 'language')");
  // "klingon" in quotes is valid JSON, so it is the language check on reading that must leave it
  // out, while this second setting still comes through.
  ASSERT_TRUE(app.SetSetting("timerAnimation", "true"));
  EXPECT_EQ(app.GetSettings().value(), (Settings{{"timerAnimation", "true"}}));
}

}  // namespace
}  // namespace velmo
