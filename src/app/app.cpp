/*
 * Brings the application's back end up, takes it down, and answers the page's calls for sessions,
 * statistics and settings. Start-up settles the folders, checks and opens the database, then opens
 * a gate that incoming calls wait at. Reads pass through withStore() and writes through
 * writeStore(), which both hold a pass of that gate while they use the store. Shutdown closes the
 * gate and lets those calls finish before the store closes. Failures come back as error texts or
 * go to the port's log.
 */
#include "app/app.hpp"

#include <ctime>

#include "app/coach/idle_watch.hpp"
#include "app/lifecycle/daily_backups.hpp"
#include "app/files/data_dir.hpp"
#include "app/formats/setting_value.hpp"
#include "app/port.hpp"
#include "app/sync_settings.hpp"
#include "store/store.hpp"
#include "velmo/version.hpp"

namespace velmo {
namespace {

constexpr unsigned directoryMode = 0755;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares Store and
// DailyBackups, and unique_ptr needs the complete types to delete them.
App::App() = default;
App::~App() = default;

void App::startup(ShellPort& shell) {
  port = &shell;
  idle = std::make_unique<IdleWatch>(shell);
  auto base = userConfigDir();
  if (!base) base = homeDir();
  // With neither a configuration nor a home folder the path is relative: "Velmo" in the working
  // directory.
  dataDir = (base ? *base + "/" : std::string()) + "Velmo";
  mediaDir = dataDir + "/wallpapers";
  if (auto cache = userCacheDir()) {
    thumbnails.emplace(*cache + "/Velmo/thumbnails");
    screenSizedPictures.emplace(*cache + "/Velmo/screen-sized");
  }

  // mediaDir lies inside dataDir, so this one call covers both. A failure is only logged, and
  // start-up goes on.
  if (auto made = makeDirectories(mediaDir, directoryMode); !made) {
    port->logError("mkdir data dir: " + made.error());
  }
  const std::string databasePath = dataDir + "/velmo.db";
  const std::string backupDir = dataDir + "/backups";
  // Must run before Store::Open, while this object has no connection to the file. The outcome is
  // an error, nothing, or an account for the log with a report for the page.
  auto recovered = recoverDamagedDatabase(databasePath, backupDir, static_cast<std::int64_t>(std::time(nullptr)));
  if (!recovered) {
    port->logError("check store: " + recovered.error());
  } else if (*recovered) {
    port->logError((*recovered)->account);
    recovery = (*recovered)->report;
  }
  if (auto opened = Store::Open(databasePath); opened) {
    store = std::move(*opened);
    backups = std::make_unique<DailyBackups>(databasePath, backupDir);
    if (store->JournalMode() != "wal") {
      port->logError("the database runs in journal mode \"" + store->JournalMode() +
                     "\" instead of WAL: the file system refused it");
    }
    // Builds the statistics' working set while the page loads, so the first
    // statistics screen reads it from memory.
    (void)store->GetSummary();
    // Must come before the gate opens: writeStore() uses syncEngine without a null check.
    startSync();
    applyDesktopSettings();
  } else {
    port->logError("open store: " + opened.error());
  }
  // Opens even when the store did not, so that waiting calls get withStore()'s error instead of
  // waiting on.
  gate.open();
  // After opening the gate: calls need not wait for the copy.
  takeBackupIfDue();
}

void App::takeBackupIfDue() {
  if (!backups) return;
  if (auto taken = backups->takeIfDue(); !taken) port->logError("backup: " + taken.error());
}

void App::shutdown() {
  commands.close("Velmo is quitting; the command was not applied");
  // Calls hold their pass until they return, so after this none is still using the store closed
  // below.
  gate.closeAndDrain();
  // Writes the last changes to the sync folder while the store is still open.
  if (syncEngine) syncEngine->stop();
  idle.reset();  // its thread stops before the port goes
  if (store) (void)store->Close();
}

// The caller must keep the returned pass alive for as long as it uses what shutdown() takes down.
std::expected<CallGate::Pass, std::string> App::admit() {
  CallGate::Pass pass = gate.enter();
  if (!pass) return std::unexpected("the application is shutting down");
  return pass;
}

std::string App::GetVersion() const { return kVersion; }

std::expected<Session, std::string> App::SaveSession(const Session& s) {
  return writeStore([&](Store& store) { return store.SaveSession(s); });
}

std::expected<std::optional<RecoveryReport>, std::string> App::GetRecoveryReport() {
  // The pass ensures startup() has finished writing `recovery`. No store is needed, so the report
  // is available even if opening it failed.
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  return recovery;
}

std::expected<Summary, std::string> App::GetSummary() {
  return withStore([](Store& store) { return store.GetSummary(); });
}

std::expected<std::vector<DayTotal>, std::string> App::GetContributions(int days) {
  return withStore([&](Store& store) { return store.GetContributions(days); });
}

std::expected<std::vector<DayTotal>, std::string> App::GetDailyTotals(std::int64_t from, std::int64_t to) {
  return withStore([&](Store& store) { return store.GetDailyTotals(from, to); });
}

std::expected<Report, std::string> App::GetReport(std::int64_t from, std::int64_t to, std::int64_t dailyGoalSec) {
  // Both ends are allowed: 86400 passes, 86401 is refused before the gate is entered.
  if (dailyGoalSec < 0 || dailyGoalSec > 24 * 3600) return std::unexpected("the daily goal must be between 0 and 86400 seconds");
  return withStore([&](Store& store) { return store.GetReport(from, to, dailyGoalSec); });
}

std::expected<Settings, std::string> App::GetSettings() {
  auto settings = withStore([](Store& store) { return store.GetSettings(); });
  // Rows written by older versions or by hand may hold what the page could
  // not parse; one such row must not spoil the others.
  if (settings) {
    // Drops the entries from the answer only; the rows stay in the database.
    std::erase_if(*settings, [](const auto& entry) { return !checkSetting(entry.first, entry.second); });
  }
  return settings;
}

std::expected<void, std::string> App::SetSetting(const std::string& key, const std::string& value) {
  if (key == syncFolderKey || key == deviceNameKey) {
    return std::unexpected("the setting \"" + key + "\" is changed through the sync methods");
  }
  if (auto checked = checkSetting(key, value); !checked) {
    return std::unexpected("the value of setting \"" + key + "\" " + checked.error());
  }
  auto written = writeStore([&](Store& store) { return store.SetSetting(key, value); });
  // Only after a successful write, so a failed one leaves the desktop on the old value.
  if (written) applyDesktopSetting(key, value);
  return written;
}

}  // namespace velmo
