#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>

namespace velmo::sync {

// How far a log has been read: its generation and the offset after the
// last whole line.
struct ReadPosition {
  std::string generation;
  std::uint64_t offset = 0;

  bool operator==(const ReadPosition&) const = default;
};

// What sync keeps between runs, in the data directory and never in the
// synced folder: this computer's identity and how far it has written and
// read. Lost or damaged, it is rebuilt: a new identity, everything written
// and read again, which is idempotent.
struct SyncState {
  std::string device;      // this computer's id
  std::string folder;      // the sync folder the rest belongs to
  std::string generation;  // of this computer's own log
  std::int64_t seq = 0;    // of the last line this computer wrote
  std::uint32_t lastChecksum = 0;  // of that line
  std::int64_t published = -1;     // the clock up to which local changes are in the log
  std::uint64_t ownBytes = 0;      // the own log's size after the last write
  std::int64_t ownLines = 0;       // lines in the own log's generation
  std::int64_t liveLines = 0;      // of them, written by the last rewrite
  std::map<std::string, ReadPosition> positions;  // by file name in the log directory

  bool operator==(const SyncState&) const = default;
};

// The state kept at `path`; a fresh one, with a new device id, when there
// is none or it cannot be read.
SyncState loadSyncState(const std::string& path);
std::expected<void, std::string> saveSyncState(const std::string& path, const SyncState& state);

}  // namespace velmo::sync
