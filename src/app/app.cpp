#include "app/app.hpp"

#include <nlohmann/json.hpp>

#include "app/data_dir.hpp"
#include "shell/port.hpp"
#include "store/store.hpp"

namespace velmo {
namespace {

constexpr unsigned directoryMode = 0755;

}  // namespace

App::App() = default;
App::~App() = default;

void App::startup(ShellPort& port) {
  ctx = &port;
  auto base = userConfigDir();
  if (!base) base = homeDir();
  dataDir = (base ? *base + "/" : std::string()) + "Velmo";
  mediaDir = dataDir + "/wallpapers";

  if (auto made = makeDirectories(mediaDir, directoryMode); !made) {
    ctx->logError("mkdir data dir: " + made.error());
  }
  if (auto opened = Store::Open(dataDir + "/velmo.db"); opened) {
    store = std::move(*opened);
  } else {
    ctx->logError("open store: " + opened.error());
  }
  gate.open();
}

void App::shutdown() {
  gate.closeAndDrain();
  if (store) (void)store->Close();
}

std::expected<CallGate::Pass, std::string> App::admit() {
  CallGate::Pass pass = gate.enter();
  if (!pass) return std::unexpected("the application is shutting down");
  return pass;
}

std::expected<std::pair<CallGate::Pass, Store*>, std::string> App::admitWithStore() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  if (!store) return std::unexpected("the session store is not available: it could not be opened at start-up");
  return std::pair{std::move(*pass), store.get()};
}

std::string App::GetVersion() const { return "1.0.0"; }

std::expected<Session, std::string> App::SaveSession(const Session& s) {
  auto admitted = admitWithStore();
  if (!admitted) return std::unexpected(admitted.error());
  return admitted->second->SaveSession(s);
}

std::expected<Summary, std::string> App::GetSummary() {
  auto admitted = admitWithStore();
  if (!admitted) return std::unexpected(admitted.error());
  return admitted->second->GetSummary();
}

std::expected<std::vector<DayTotal>, std::string> App::GetContributions(int days) {
  auto admitted = admitWithStore();
  if (!admitted) return std::unexpected(admitted.error());
  return admitted->second->GetContributions(days);
}

std::expected<std::vector<DayTotal>, std::string> App::GetDailyTotals(std::int64_t from, std::int64_t to) {
  auto admitted = admitWithStore();
  if (!admitted) return std::unexpected(admitted.error());
  return admitted->second->GetDailyTotals(from, to);
}

std::expected<Settings, std::string> App::GetSettings() {
  auto admitted = admitWithStore();
  if (!admitted) return std::unexpected(admitted.error());
  auto settings = admitted->second->GetSettings();
  if (!settings) return settings;
  // A value that is not JSON cannot be handed to the page as a value.
  std::erase_if(*settings, [](const auto& entry) { return !nlohmann::json::accept(entry.second); });
  return settings;
}

std::expected<void, std::string> App::SetSetting(const std::string& key, const std::string& value) {
  if (!nlohmann::json::accept(value)) {
    return std::unexpected("the value of setting \"" + key + "\" is not a JSON text");
  }
  auto admitted = admitWithStore();
  if (!admitted) return std::unexpected(admitted.error());
  return admitted->second->SetSetting(key, value);
}

}  // namespace velmo
