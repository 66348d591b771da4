#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sync/folder_watch.hpp"
#include "sync/sync_state.hpp"

namespace velmo {
class Store;
}

namespace velmo::sync {

// Another computer seen in the folder.
struct PeerComputer {
  std::string id;
  std::string name;
  std::int64_t lastActivity = 0;  // Unix seconds: when its log last changed

  bool operator==(const PeerComputer&) const = default;
};

struct SyncStatus {
  std::string folder;  // empty when sync is off
  std::string deviceId;
  std::string deviceName;
  // "off", "syncing", or "paused" while the folder cannot be used (`problem` says why).
  std::string state = "off";
  std::string problem;
  std::string notice;         // said once, e.g. that this computer took a new id
  std::int64_t lastWrite = 0;  // Unix seconds, 0 for never
  std::int64_t lastRead = 0;
  std::int64_t revision = 0;  // grows with every merge that changed a session
  std::vector<PeerComputer> computers;
};

// Keeps the store in step with the sync folder on a thread of its own:
// writes this computer's changes to its own log within a moment of each
// change, and reads the other computers' logs at start, when the folder
// changes and every minute, merging what they hold into the store. The
// store is complete on its own: nothing here ever holds up a local write,
// and a folder that is missing only pauses the exchange.
class SyncEngine {
 public:
  struct Timing {
    std::chrono::milliseconds settle{300};     // gathers a burst of changes into one write
    std::chrono::milliseconds readEvery{60'000};
    std::chrono::milliseconds retryMissing{5'000};  // while the folder is missing
  };

  SyncEngine(Store& store, std::string statePath, std::function<void(std::string_view)> logError, Timing timing);
  SyncEngine(Store& store, std::string statePath, std::function<void(std::string_view)> logError)
      : SyncEngine(store, std::move(statePath), std::move(logError), Timing{}) {}
  ~SyncEngine();
  SyncEngine(const SyncEngine&) = delete;
  SyncEngine& operator=(const SyncEngine&) = delete;

  // Starts the thread with the stored folder ("" for none) and name.
  void start(const std::string& folder, const std::string& deviceName);
  // Writes what is still unwritten, then ends the thread.
  void stop();

  // A session was saved, edited, deleted or imported here.
  void localChange();
  // Another folder, or "" to stop syncing; sessions stay where they are.
  void setFolder(const std::string& folder);
  void setDeviceName(const std::string& name);
  // Runs a round at once and returns when it is done.
  void syncNow();

  SyncStatus status() const;

 private:
  void run();
  void round();
  // Reads every log in the folder and merges what is new; false when this
  // computer's data directory turned out to be a copy and it took a new id.
  bool readLogs(const std::string& directory);
  void writeOwnLog(const std::string& directory);
  void takeNewIdentity();
  void saveState();
  std::int64_t nowSeconds() const;

  Store& store;
  const std::string statePath;
  const std::function<void(std::string_view)> logError;
  const Timing timing;
  FolderWatch watch;
  std::thread thread;

  // Touched by the thread only.
  SyncState state;
  std::set<std::string> reported;  // log files whose bad lines were logged this run
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> unchanged;  // file -> size, mtime at last read
  std::map<std::string, std::string> peerNames;  // device id -> the name its log gives

  mutable std::mutex lock;  // guards what follows
  std::condition_variable roundDone;
  std::string folder;
  std::string deviceName;
  bool stopping = false;
  bool renamed = false;        // the own log's header must be rewritten
  bool roundWanted = false;    // at the next chance
  std::optional<std::chrono::steady_clock::time_point> writeDue;
  std::int64_t roundsStarted = 0;
  std::int64_t roundsDone = 0;
  SyncStatus shown;
};

}  // namespace velmo::sync
