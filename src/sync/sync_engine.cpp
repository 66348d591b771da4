#include "sync/sync_engine.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <ctime>
#include <filesystem>
#include <future>
#include <optional>

#include "app/files/file_io.hpp"
#include "store/store.hpp"
#include "sync/crc32.hpp"
#include "sync/identity.hpp"
#include "sync/log_folder.hpp"
#include "sync/log_reader.hpp"

namespace velmo::sync {
namespace {

using std::chrono::steady_clock;

// A log holding this many more lines than its live operations is rewritten.
constexpr std::int64_t compactSlack = 1000;

// Operations read from the folder are merged once this many are waiting, or
// when the round has read every file: enough for a first merge of a million
// sessions in one batch, within a few hundred megabytes.
constexpr std::size_t maxBatch = 1'000'000;
// How many logs are read at once.
constexpr std::size_t readersAtOnce = 4;

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The checksum of an encoded line, as a reader finds it.
std::uint32_t checksumOf(const std::string& line) { return crc32(std::string_view(line).substr(9, line.size() - 10)); }

}  // namespace

SyncEngine::SyncEngine(Store& store, std::string statePath, std::function<void(std::string_view)> logError,
                       Timing timing)
    : store(store), statePath(std::move(statePath)), logError(std::move(logError)), timing(timing) {}

SyncEngine::~SyncEngine() { stop(); }

void SyncEngine::start(const std::string& chosenFolder, const std::string& name) {
  state = loadSyncState(statePath);
  {
    std::scoped_lock guard(lock);
    folder = chosenFolder;
    deviceName = name;
    shown.deviceId = state.device;
    roundWanted = true;  // read at start
  }
  thread = std::thread([this] { run(); });
}

void SyncEngine::stop() {
  {
    std::scoped_lock guard(lock);
    if (!thread.joinable() || stopping) return;
    stopping = true;
  }
  watch.wake();
  thread.join();
}

void SyncEngine::localChange() {
  {
    std::scoped_lock guard(lock);
    // A write already due is known to the sync thread: the saves of a busy
    // stretch cost no system call each.
    if (writeDue) return;
    writeDue = steady_clock::now() + timing.settle;
  }
  watch.wake();
}

void SyncEngine::setFolder(const std::string& chosen) {
  {
    std::scoped_lock guard(lock);
    folder = chosen;
    roundWanted = true;
  }
  watch.wake();
}

void SyncEngine::setDeviceName(const std::string& name) {
  {
    std::scoped_lock guard(lock);
    deviceName = name;
    renamed = true;
    roundWanted = true;
  }
  watch.wake();
}

void SyncEngine::syncNow() {
  std::unique_lock guard(lock);
  if (!thread.joinable() || stopping) return;
  // The next round to start runs after this call, and includes what it asks.
  const std::int64_t wanted = roundsStarted + 1;
  roundWanted = true;
  watch.wake();
  roundDone.wait(guard, [&] { return roundsDone >= wanted || stopping; });
}

SyncStatus SyncEngine::status() const {
  std::scoped_lock guard(lock);
  SyncStatus out = shown;
  out.folder = folder;
  out.deviceName = deviceName;
  return out;
}

std::int64_t SyncEngine::nowSeconds() const { return static_cast<std::int64_t>(std::time(nullptr)); }

void SyncEngine::run() {
  auto nextRead = steady_clock::now();
  std::unique_lock guard(lock);
  for (;;) {
    const bool last = stopping;
    const auto now = steady_clock::now();
    if (!last && !roundWanted && now < nextRead && !(writeDue && now >= *writeDue)) {
      auto until = nextRead;
      if (writeDue) until = std::min(until, *writeDue);
      // Unlocked while waiting: a local write only sets a time and wakes us.
      guard.unlock();
      const bool changed =
          watch.wait(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1));
      guard.lock();
      if (changed && !writeDue) writeDue = steady_clock::now() + timing.settle;
      continue;
    }
    roundWanted = false;
    writeDue.reset();
    const std::int64_t number = ++roundsStarted;
    guard.unlock();
    round();
    guard.lock();
    roundsDone = number;
    roundDone.notify_all();
    nextRead = steady_clock::now() + (shown.state == "paused" ? timing.retryMissing : timing.readEvery);
    if (last) return;
  }
}

void SyncEngine::round() {
  std::string chosen;
  bool rename = false;
  {
    std::scoped_lock guard(lock);
    chosen = folder;
    rename = std::exchange(renamed, false);
  }
  auto show = [this](std::string stateWord, std::string problem) {
    std::scoped_lock guard(lock);
    shown.state = std::move(stateWord);
    shown.problem = std::move(problem);
    shown.deviceId = state.device;
  };
  if (chosen.empty()) {
    watch.watch({});
    show("off", "");
    return;
  }
  if (state.folder != chosen) {
    // Everything is written to and read from the new folder afresh.
    state.folder = chosen;
    state.generation.clear();
    state.published = -1;
    state.positions.clear();
    unchanged.clear();
  }
  if (rename) state.generation.clear();
  const std::string directory = logDirectory(chosen);
  if (!isDirectory(chosen)) {
    watch.watch({});
    show("paused", "The sync folder is not there: " + chosen);
    return;
  }
  std::error_code error;
  std::filesystem::create_directory(directory, error);
  watch.watch({chosen, directory});
  if (!readLogs(directory)) {
    // This computer now has a new identity: read everything again, its old
    // one's operations included, and write its own log under the new name.
    readLogs(directory);
  }
  writeOwnLog(directory);
  saveState();
}

bool SyncEngine::readLogs(const std::string& directory) {
  auto names = listLogs(directory);
  if (!names) {
    std::scoped_lock guard(lock);
    shown.state = "paused";
    shown.problem = names.error();
    return true;
  }
  std::map<std::string, PeerComputer> peers;
  std::string problem;
  // Operations of the files read so far, merged in one batch: a first merge
  // then inserts every session at once, which the store does several times
  // faster than file by file. Each file's place is kept only once its
  // operations are in the store; a failed merge reads them again next time.
  // The batch points into the reads, which stay where they were read.
  std::vector<LogRead> held;
  std::vector<const Operation*> batch;
  struct Place {
    std::string name;
    ReadPosition position;
    std::pair<std::int64_t, std::int64_t> seen;
  };
  std::vector<Place> places;
  auto mergeBatch = [&] {
    if (!batch.empty()) {
      auto merged = store.MergeOperations(batch, state.device);
      batch.clear();
      held.clear();
      if (!merged) {
        problem = "merge: " + merged.error();
        places.clear();
        return;
      }
      if (*merged > 0) {
        std::scoped_lock guard(lock);
        ++shown.revision;
      }
    }
    for (Place& place : places) {
      state.positions[place.name] = place.position;
      unchanged[place.name] = place.seen;
    }
    places.clear();
  };
  // One file, whose read (when it changed since the last round) is under
  // way: its operations join the batch. False when this computer has to
  // take a new identity and start the round again.
  struct Visit {
    std::string name;
    struct stat info {};
    std::pair<std::int64_t, std::int64_t> seen;
    std::future<std::expected<LogRead, std::string>> reading;  // none when unchanged
  };
  auto take = [&](Visit& visit) {
    std::optional<LogRead> read;
    if (visit.reading.valid()) {
      auto fresh = visit.reading.get();
      if (!fresh) {
        problem = fresh.error();
        return true;
      }
      read = std::move(*fresh);
      if (read->skipped > 0 && reported.insert(visit.name).second) {
        logError("sync: " + visit.name + ": " + std::to_string(read->skipped) +
                 " line(s) skipped: " + read->firstProblem);
      }
    }
    if (read && read->header) {
      const LogHeader& header = *read->header;
      places.push_back({visit.name, {header.generation, read->resumeAt}, visit.seen});
      if (header.device == state.device) {
        for (const LogEntry& entry : read->entries) {
          if (entry.seq > state.seq || (entry.seq == state.seq && entry.checksum != state.lastChecksum)) {
            // Lines under this computer's id that it never wrote: its data
            // directory was copied to another computer, which writes them.
            takeNewIdentity();
            return false;
          }
        }
      } else {
        // The latest name of each other computer.
        peerNames[header.device] = header.name;
        for (const LogEntry& entry : held.emplace_back(std::move(*read)).entries) batch.push_back(&entry.op);
        if (batch.size() >= maxBatch) mergeBatch();
      }
    }
    const std::string device = visit.name.substr(0, 32);
    if (device != state.device && isIdentity(device)) {
      PeerComputer& peer = peers[device];
      peer.id = device;
      peer.lastActivity = std::max<std::int64_t>(peer.lastActivity, visit.info.st_mtim.tv_sec);
    }
    return true;
  };
  // Changed files are read a few at once, checking and splitting their
  // lines on as many cores, then taken in name order as one by one.
  std::vector<Visit> visits;
  for (std::size_t first = 0; first < names->size(); first += readersAtOnce) {
    visits.clear();
    for (std::size_t i = first; i < std::min(names->size(), first + readersAtOnce); ++i) {
      Visit visit{.name = (*names)[i], .info = {}, .seen = {}, .reading = {}};
      const std::string path = directory + "/" + visit.name;
      if (::stat(path.c_str(), &visit.info) != 0) continue;
      visit.seen = {visit.info.st_size, visit.info.st_mtim.tv_sec * 1'000'000'000 + visit.info.st_mtim.tv_nsec};
      if (unchanged[visit.name] != visit.seen) {
        const ReadPosition position = state.positions[visit.name];
        visit.reading = std::async(std::launch::async, [path, position] {
          return readLog(path, position.generation, position.offset);
        });
      }
      visits.push_back(std::move(visit));
    }
    for (Visit& visit : visits) {
      if (!take(visit)) return false;
    }
  }
  mergeBatch();
  std::scoped_lock guard(lock);
  shown.computers.clear();
  for (auto& [device, peer] : peers) {
    peer.name = peerNames.contains(device) ? peerNames[device] : device.substr(0, 8);
    shown.computers.push_back(peer);
  }
  shown.state = problem.empty() ? "syncing" : "paused";
  shown.problem = problem;
  if (problem.empty()) shown.lastRead = nowSeconds();
  return true;
}

void SyncEngine::takeNewIdentity() {
  const std::string old = state.device;
  state.device = randomIdentity();
  state.generation.clear();
  state.published = -1;
  state.seq = 0;
  state.lastChecksum = 0;
  state.positions.clear();
  unchanged.clear();
  const std::string notice =
      "This computer's data folder was copied from another computer. It now syncs as a computer of its own; "
      "no session was lost.";
  logError("sync: " + notice + " Its id was " + old + ", it is now " + state.device + ".");
  std::scoped_lock guard(lock);
  shown.notice = notice;
  shown.deviceId = state.device;
}

void SyncEngine::writeOwnLog(const std::string& directory) {
  const std::string name = ownLogName(state.device);
  const std::string path = directory + "/" + name;
  struct stat info {};
  const bool intact = ::stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) == state.ownBytes;
  const bool rewrite = !intact || state.generation.empty() || state.ownLines > 2 * state.liveLines + compactSlack;
  auto ops = store.LocalChangesSince(rewrite ? -1 : state.published);
  std::string problem;
  if (!ops) {
    problem = ops.error();
  } else if (rewrite || !ops->empty()) {
    std::string text;
    std::string displayName;
    {
      std::scoped_lock guard(lock);
      displayName = deviceName;
    }
    const std::string generation = rewrite ? randomIdentity() : state.generation;
    if (rewrite) text = encodeHeader({state.device, generation, displayName});
    std::int64_t seq = state.seq;
    std::uint32_t checksum = state.lastChecksum;
    for (const Operation& op : *ops) {
      const std::string line = encodeEntry(++seq, op);
      checksum = checksumOf(line);
      text += line;
    }
    auto written = rewrite ? replaceFile(path, text) : appendToFile(path, text);
    if (!written) {
      problem = written.error();
    } else {
      state.generation = generation;
      state.seq = seq;
      state.lastChecksum = checksum;
      if (!ops->empty()) state.published = std::max(state.published, ops->back().clock);
      state.ownBytes = rewrite ? text.size() : state.ownBytes + text.size();
      state.ownLines = (rewrite ? 0 : state.ownLines) + static_cast<std::int64_t>(ops->size());
      if (rewrite) state.liveLines = state.ownLines;
      // The new file is this computer's own: not to be read as news.
      unchanged.erase(name);
      std::scoped_lock guard(lock);
      shown.lastWrite = nowSeconds();
    }
  }
  if (!problem.empty()) {
    std::scoped_lock guard(lock);
    shown.state = "paused";
    shown.problem = problem;
  }
}

void SyncEngine::saveState() {
  if (auto saved = saveSyncState(statePath, state); !saved) logError("sync: " + saved.error());
}

}  // namespace velmo::sync
