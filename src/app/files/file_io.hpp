#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// Why a file could not be read; callers treat them differently.
enum class ReadProblem {
  unreadable,      // open or read failed
  notRegularFile,  // a folder, FIFO, socket or device, after following links
  tooLarge,        // over the size allowed
};

struct ReadError {
  ReadProblem problem;
  std::string text;
};

// The bytes of the file at `path`. Opens without blocking (a FIFO must not
// stall the call), accepts only a regular file of at most `maxBytes`, and
// reads it into one buffer of its known size. `maxBytes` is a whole number
// of MiB: the error text names it so.
std::expected<std::string, ReadError> readRegularFile(const std::string& path, std::int64_t maxBytes);

// Writes `bytes` to a new file at `path` (created 0666 before the umask; an
// existing file is an error). A write that fails midway removes the file, so
// no truncated file is left behind.
std::expected<void, std::string> writeNewFile(const std::string& path, std::string_view bytes);

// Puts `bytes` at `path` whole or not at all: written to a new file beside
// it, flushed to disk, then renamed over whatever `path` held.
std::expected<void, std::string> replaceFile(const std::string& path, std::string_view bytes);

// Appends `bytes` to the existing file at `path` and flushes them to disk.
std::expected<void, std::string> appendToFile(const std::string& path, std::string_view bytes);

// Entry names of a directory in ascending byte order, "." and ".." left out.
std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir);

}  // namespace velmo
