#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/file_descriptor.hpp"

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

struct OpenedFile {
  FileDescriptor fd;
  struct stat info;
};

enum class Links { follow, refuse };

// Opens the file at `path` for reading without blocking (a FIFO must not
// stall the call) and accepts only a regular file of at most `maxBytes`, a
// whole number of MiB (the error text names it so). With Links::refuse a
// symbolic link is refused as not a regular file.
std::expected<OpenedFile, ReadError> openRegularFile(const std::string& path, std::int64_t maxBytes, Links links);

// The bytes of the file openRegularFile() accepts at `path`, following
// links, read into one buffer of its known size.
std::expected<std::string, ReadError> readRegularFile(const std::string& path, std::int64_t maxBytes);

// Writes `bytes` to a new file at `path` (created 0666 before the umask; an
// existing file is an error). A write that fails midway removes the file, so
// no truncated file is left behind.
std::expected<void, std::string> writeNewFile(const std::string& path, std::string_view bytes);

// Puts a file at `path` whole or not at all: `write` makes it at `partial`,
// beside it, which is then renamed over whatever `path` held. What is at
// `partial` goes first (a copy cut short by a crash) and again on failure.
std::expected<void, std::string> replaceFileThrough(
    const std::string& path, const std::string& partial,
    const std::function<std::expected<void, std::string>(const std::string& partial)>& write);

// A name beside `path` that no other writer in this process picks.
std::string uniqueSiblingName(const std::string& path);

// Puts `bytes` at `path` whole or not at all: written to a new file beside
// it, flushed to disk, then renamed over whatever `path` held.
std::expected<void, std::string> replaceFile(const std::string& path, std::string_view bytes);

// Appends `bytes` to the existing file at `path` and flushes them to disk.
std::expected<void, std::string> appendToFile(const std::string& path, std::string_view bytes);

// Entry names of a directory in ascending byte order, "." and ".." left out.
std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir);

}  // namespace velmo
