#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/call_gate.hpp"
#include "app/coach/idle_watch.hpp"
#include "app/formats/exported_file.hpp"
#include "app/lifecycle/recovery.hpp"
#include "app/pictures/picture_address.hpp"
#include "app/pictures/picture_answer.hpp"
#include "app/pictures/picture_cache.hpp"
#include "app/pictures/wallpaper.hpp"
#include "store/records.hpp"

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

  std::expected<Wallpaper, std::string> ImportWallpaper();
  std::expected<std::vector<Wallpaper>, std::string> ListWallpapers();
  // The answer to a request for an imported picture, from the rest of its
  // address after kPictureAddressPrefix and the page's If-None-Match; slow
  // the first time a picture needs a scaled copy, so never on the interface
  // thread.
  PictureAnswer servePicture(std::string_view address, std::string_view ifNoneMatch);

  void EnterMiniWindow();
  void ExitMiniWindow();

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

  CallGate gate;

  // Written once by startup(), read-only afterwards.
  ShellPort* port = nullptr;
  std::unique_ptr<Store> store;
  std::unique_ptr<DailyBackups> backups;  // set once the store is open
  std::unique_ptr<IdleWatch> idle;        // set by startup(), gone at shutdown()
  std::int64_t minuteMs = 60000;          // set before startup()
  std::optional<RecoveryReport> recovery;
  std::string dataDir;
  std::string mediaDir;
  std::optional<PictureCache> thumbnails;  // none without a cache folder
  std::optional<PictureCache> screenSizedPictures;

  std::mutex reportedLock;
  std::set<std::string> reportedPictures;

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
    if (written) takeBackupIfDue();
    return written;
  });
}

}  // namespace velmo
