/*
 * Connects the stored sync settings to the sync engine. startSync() builds the engine from the
 * stored folder and device name; later changes go through changeSync(), which stores the value,
 * hands it to the engine, runs a sync and returns the status. The other methods use syncEngine
 * without a null check, so startSync() has to come first.
 */
#include <unistd.h>

#include <array>
#include <nlohmann/json.hpp>

#include "app/app.hpp"
#include "app/formats/utf8.hpp"
#include "app/language/translation.hpp"
#include "app/port.hpp"
#include "app/sync_settings.hpp"
#include "store/store.hpp"

// Sync's settings and status, for the settings screen.
namespace velmo {
namespace {

constexpr std::size_t maxNameCodePoints = 100;

// A stored setting that holds a JSON string, or "" when there is none.
std::string storedText(const Settings& settings, const char* key) {
  const auto found = settings.find(key);
  if (found == settings.end()) return "";
  // With exceptions turned off, broken JSON parses to a discarded value. That is not a string, so
  // it reads like a missing row.
  const auto value = nlohmann::json::parse(found->second, nullptr, false);
  return value.is_string() ? value.get<std::string>() : "";
}

std::string hostName() {
  std::array<char, 256> name{};
  // A name that is cut short may come without a terminator; the zeroed array and the size - 1 keep
  // a final '\0'.
  if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "This computer";
  return name.data();
}

std::string asJson(const std::string& text) {
  // The replace handler turns invalid UTF-8, which a Linux path may hold, into U+FFFD; the default
  // handler would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void App::startSync() {
  auto settings = store->GetSettings();
  const Settings stored = settings ? *settings : Settings{};
  std::string name = storedText(stored, deviceNameKey);
  if (name.empty()) name = hostName();
  syncEngine = std::make_unique<sync::SyncEngine>(*store, dataDir + "/sync.json",
                                                  [this](std::string_view line) { port->logError(line); });
  syncEngine->start(storedText(stored, syncFolderKey), name);
}

std::expected<sync::SyncStatus, std::string> App::GetSyncStatus() {
  return withStore([&](Store&) -> std::expected<sync::SyncStatus, std::string> { return syncEngine->status(); });
}

std::expected<sync::SyncStatus, std::string> App::changeSync(const std::string& key, const std::string& value) {
  return withStore([&](Store& opened) -> std::expected<sync::SyncStatus, std::string> {
    // Stored first: if this fails, the engine is left with its former setting.
    if (auto stored = opened.SetSetting(key, asJson(value)); !stored) return std::unexpected(stored.error());
    if (key == syncFolderKey) {
      syncEngine->setFolder(value);
    } else {
      syncEngine->setDeviceName(value);
    }
    // The answer shows the folder as it is now: there, missing, or unusable.
    syncEngine->syncNow();
    return syncEngine->status();
  });
}

std::expected<sync::SyncStatus, std::string> App::ChooseSyncFolder() {
  // Asked before the dialog opens, so a refused call shows no dialog.
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  auto chosen = port->chooseFolder({translated("Choose the sync folder")});
  if (!chosen) return std::unexpected(chosen.error());
  if (chosen->empty()) return GetSyncStatus();
  return changeSync(syncFolderKey, *chosen);
}

std::expected<sync::SyncStatus, std::string> App::StopSync() { return changeSync(syncFolderKey, ""); }

std::expected<sync::SyncStatus, std::string> App::SetDeviceName(const std::string& name) {
  // Counted in code points, not bytes: 100 two-byte letters pass although they take 200 bytes.
  const auto length = codePointCount(name);
  if (!length || *length == 0 || *length > maxNameCodePoints) {
    return std::unexpected("the computer's name must be 1 to 100 characters of valid text");
  }
  return changeSync(deviceNameKey, name);
}

}  // namespace velmo
