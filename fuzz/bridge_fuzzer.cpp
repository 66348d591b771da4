// Feeds arbitrary calls to Bridge::call on a started App with a real SQLite
// store and a fake desktop. An input is the method name, a newline, then the
// argument text; without a newline the whole input is the method name and
// the arguments are "[]".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "bridge/bridge.hpp"
#include "fake_port.hpp"
#include "temp_dir.hpp"

namespace {

using velmo::App;
using velmo::Bridge;

// Every SaveSession, RestoreSession and SetSetting adds a row; starting
// afresh this often keeps the database (a few thousand rows of at most
// -max_len bytes each) and the fake port's call log small, and every input
// sees a store of modest size.
constexpr unsigned callsPerInstance = 4096;

// One App on its own configuration folder. The folder lives under $TMPDIR,
// so scripts/fuzz keeps it inside its own working folder.
struct Instance {
  Instance() {
    ::setenv("XDG_CONFIG_HOME", home.path("config").c_str(), 1);
    app.startup(port);
    addWallpapers(home.path("config") + "/Velmo/wallpapers");
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance() { app.shutdown(); }

  // A few small files give ListWallpapers something to list,
  // including a name that is not valid UTF-8 and a folder it must skip.
  static void addWallpapers(const std::string& dir) {
    for (const char* name : {"a.png", "b.JPG", "c\xff.webp", "noextension"}) {
      std::ofstream(dir + "/" + name, std::ios::binary) << "\x89PNG\r\n";
    }
    std::filesystem::create_directory(dir + "/folder.png");
  }

  velmo::testing::TempDir home;
  velmo::testing::FakePort port;  // its file dialog answers "cancelled"
  App app;
  Bridge bridge{app};
};

std::unique_ptr<Instance> instance;
unsigned calls = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  instance = std::make_unique<Instance>();
  // Runs on libFuzzer's normal exit, so the folder does not outlive the run.
  std::atexit([] { instance.reset(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (++calls % callsPerInstance == 0) {
    instance.reset();
    instance = std::make_unique<Instance>();
  }

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view method = input.substr(0, newline);
  const std::string_view args = newline == std::string_view::npos ? "[]" : input.substr(newline + 1);

  // Any answer is fine; a crash, a sanitizer report or a leak is not.
  (void)instance->bridge.call(method, args);
  return 0;
}
