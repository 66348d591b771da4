#pragma once

#include <gtest/gtest.h>

#include "app/app.hpp"
#include "environment.hpp"
#include "fake_port.hpp"
#include "temp_dir.hpp"

namespace velmo::testing {

// An App started on a fake desktop, with its data directory in a fresh
// temporary configuration folder and its cache in a fresh cache folder.
class StartedApp : public ::testing::Test {
 protected:
  void SetUp() override { app.startup(port); }
  void TearDown() override { app.shutdown(); }

  std::string dataDir() const { return home.path("config") + "/Velmo"; }
  std::string mediaDir() const { return dataDir() + "/wallpapers"; }
  std::string cacheDir() const { return home.path("cache") + "/Velmo"; }

  TempDir home;
  ScopedEnv config{"XDG_CONFIG_HOME", home.path("config")};
  ScopedEnv cache{"XDG_CACHE_HOME", home.path("cache")};
  FakePort port;
  App app;
};

}  // namespace velmo::testing
