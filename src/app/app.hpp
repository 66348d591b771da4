#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/call_gate.hpp"
#include "app/desktop/command_queue.hpp"
#include "app/desktop/shortcut_status.hpp"
#include "app/desktop/status_text.hpp"
#include "app/desktop/stopwatch_mirror.hpp"
#include "app/coach/idle_watch.hpp"
#include "app/formats/exported_file.hpp"
#include "app/lifecycle/recovery.hpp"
#include "app/pictures/picture_address.hpp"
#include "app/pictures/picture_answer.hpp"
#include "app/pictures/picture_cache.hpp"
#include "app/pictures/wallpaper.hpp"
#include "store/records.hpp"
#include "sync/sync_engine.hpp"

namespace velmo {

class DailyBackups;
class IdleWatch;
class ShellPort;
class Store;

// The back end's one bound object. The shell runs startup() on a thread of
// its own while the page loads and shutdown() after its event loop ends; the
// bridge calls the public methods from worker threads, any number at once.
class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  void startup(ShellPort& shell);
  void shutdown();

  std::string GetVersion() const;

  std::expected<Session, std::string> SaveSession(const Session& s);
  std::expected<Summary, std::string> GetSummary();
  std::expected<std::vector<DayTotal>, std::string> GetContributions(int days);
  std::expected<std::vector<DayTotal>, std::string> GetDailyTotals(std::int64_t from, std::int64_t to);
  // The report of a range: total, daily average, goal days, focus by label.
  std::expected<Report, std::string> GetReport(std::int64_t from, std::int64_t to, std::int64_t dailyGoalSec);
  // Only values the page can parse: one bad row never spoils the rest.
  std::expected<Settings, std::string> GetSettings();
  std::expected<void, std::string> SetSetting(const std::string& key, const std::string& value);

  // The history: a page of sessions, newest first, and changes to them.
  std::expected<std::vector<Session>, std::string> ListSessions(std::int64_t from, std::int64_t to, int limit);
  std::expected<std::vector<Session>, std::string> ListSessionsWithLabel(const std::string& label, std::int64_t from,
                                                                         std::int64_t to, int limit);
  std::expected<Session, std::string> UpdateSession(const Session& s);
  std::expected<Session, std::string> DeleteSession(std::int64_t id);
  std::expected<Session, std::string> RestoreSession(const Session& s);
  std::expected<std::vector<LabelTotal>, std::string> GetLabelTotals(std::int64_t from, std::int64_t to);
  std::expected<std::vector<std::string>, std::string> GetRecentLabels(int limit);

  // Every session to a file the user picks, as "csv" or "json"; nothing when
  // the user cancelled the dialog.
  std::expected<std::optional<ExportedFile>, std::string> ExportSessions(const std::string& format);
  // Sessions from a CSV or JSON file the user picks, all or none; nothing
  // when the user cancelled the dialog.
  std::expected<std::optional<ImportCounts>, std::string> ImportSessions();

  // What start-up did about a damaged database; nothing when it found none.
  std::expected<std::optional<RecoveryReport>, std::string> GetRecoveryReport();

  // Sync through a folder the user's own file sync carries.
  std::expected<sync::SyncStatus, std::string> GetSyncStatus();
  // The folder dialog; a cancelled dialog changes nothing.
  std::expected<sync::SyncStatus, std::string> ChooseSyncFolder();
  // Every session stays in this computer's store.
  std::expected<sync::SyncStatus, std::string> StopSync();
  std::expected<sync::SyncStatus, std::string> SetDeviceName(const std::string& name);

  std::expected<Wallpaper, std::string> ImportWallpaper();
  std::expected<std::vector<Wallpaper>, std::string> ListWallpapers();
  // The answer to a request for an imported picture, from the rest of its
  // address after kPictureAddressPrefix and the page's If-None-Match; slow
  // the first time a picture needs a scaled copy, so never on the interface
  // thread.
  PictureAnswer servePicture(std::string_view address, std::string_view ifNoneMatch);

  void EnterMiniWindow();
  void ExitMiniWindow();

  // The page's account of its stopwatch (a JSON text), sent at each change.
  // The first one of a page also says it is ready for commands.
  std::expected<void, std::string> ReportStopwatch(const std::string& report);

  // The "Start or pause from anywhere" row: the stored key and how it stands.
  std::expected<ShortcutStatus, std::string> GetGlobalShortcut();
  // Binds the key first and stores it only once bound: a key another
  // application holds changes nothing. "" turns the shortcut off.
  std::expected<ShortcutStatus, std::string> SetGlobalShortcut(const std::string& accelerator);

  // --- The ways in from outside the window (the shell calls these) ---
  using CommandDone = std::function<void(std::expected<void, std::string>)>;
  // Queues `command` for the page; `done` runs once the page has applied it
  // (or it failed), on any thread. Commands are applied in the order given.
  CommandQueue::Ticket runCommand(PageCommand command, CommandDone done);
  // Takes back a command the page has not been sent yet; false once it has.
  bool withdrawCommand(CommandQueue::Ticket ticket);
  // The page is going away (a reload, a crashed web process).
  void pageLost();
  // The stopwatch as of now, from the mirror; never waits for the page.
  StopwatchReading stopwatch() const;
  // stopwatch() with today's focus from the store.
  std::expected<StopwatchStatus, std::string> status();
  // The coach. A minute's length for plans, breaks and idle time: real
  // unless the test build's VELMO_TEST_MINUTE_MS shortened it.
  void setMinuteMs(std::int64_t ms);
  std::int64_t GetMinuteMs() const;
  // Buttons by name: "take-break", "keep-going", "pause".
  std::expected<void, std::string> Notify(const std::string& id, const std::string& title, const std::string& body,
                                          const std::vector<std::string>& buttons);
  // Whether idle time can be read here; watches for it while minutes > 0.
  std::expected<bool, std::string> WatchIdle(int minutes, std::int64_t runId);
  std::expected<std::optional<IdleStretch>, std::string> TakeIdleStretch();

 private:
  // Waits for startup(); fails once shutdown() has begun.
  std::expected<CallGate::Pass, std::string> admit();
  // Runs `call` on the open store once admit() lets it in.
  template <class Call>
  auto withStore(Call call) -> std::invoke_result_t<Call, Store&>;
  // withStore() for a call that writes: once it has, today's backup is
  // taken if it is due (the first write after midnight takes it).
  template <class Call>
  auto writeStore(Call call) -> std::invoke_result_t<Call, Store&>;
  void takeBackupIfDue();
  // The form of `picture` a request asks for; logs a picture it cannot decode.
  PictureAnswer pictureInForm(const PictureRequest& request, PictureFile picture);
  // The one line a picture that cannot be decoded is worth in a run.
  void reportPictureOnce(const std::string& name, const std::string& problem);
  void startSync();
  // Stores a sync setting and hands it to the running sync.
  std::expected<sync::SyncStatus, std::string> changeSync(const std::string& key, const std::string& value);

  CallGate gate;

  // Written once by startup(), read-only afterwards.
  ShellPort* port = nullptr;
  std::unique_ptr<Store> store;
  std::unique_ptr<DailyBackups> backups;  // set once the store is open
  std::unique_ptr<sync::SyncEngine> syncEngine;  // set once the store is open
  std::unique_ptr<IdleWatch> idle;        // set by startup(), gone at shutdown()
  std::int64_t minuteMs = 60000;          // set before startup()
  std::optional<RecoveryReport> recovery;
  std::string dataDir;
  std::string mediaDir;
  std::optional<PictureCache> thumbnails;  // none without a cache folder
  std::optional<PictureCache> screenSizedPictures;

  std::mutex reportedLock;
  std::set<std::string> reportedPictures;

  StopwatchMirror mirror;
  std::string readyPage;  // the page whose reports made it ready; under readyLock
  std::mutex readyLock;
  std::mutex shortcutLock;  // one binding at a time
  ShortcutStatus shortcut{.accelerator = "", .state = "off", .message = ""};  // under shortcutLock
  ShortcutStatus bindShortcut(const std::string& accelerator);
  CommandQueue commands{[this](PageCommand command, CommandQueue::Ticket ticket) { sendToPage(command, ticket); }};
  void sendToPage(PageCommand command, CommandQueue::Ticket ticket);
  // Keeps the report if it is newer than the mirror's; tells the shell.
  std::expected<void, std::string> takeReport(const std::string& text);
  // The settings the desktop parts follow, handed to the port at start-up
  // (defaults for those never set) and at each change.
  void applyDesktopSettings();
  void applyDesktopSetting(const std::string& key, const std::string& value);

  // Window size from before compact mode, read and written as one pair.
  std::mutex prevSizeLock;
  int prevW = 0;
  int prevH = 0;
};

// Defined here for the method files that share it.
template <class Call>
auto App::withStore(Call call) -> std::invoke_result_t<Call, Store&> {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());
  if (!store) return std::unexpected("the session store is not available: it could not be opened at start-up");
  return call(*store);
}

template <class Call>
auto App::writeStore(Call call) -> std::invoke_result_t<Call, Store&> {
  return withStore([&](Store& opened) {
    auto written = call(opened);
    if (written) {
      takeBackupIfDue();
      syncEngine->localChange();
    }
    return written;
  });
}

}  // namespace velmo
