#include "sync/log_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/files/file_descriptor.hpp"
#include "app/files/system_error.hpp"

namespace velmo::sync {
namespace {

constexpr std::size_t chunkBytes = 1024 * 1024;
constexpr std::uint64_t typicalLineBytes = 100;

// Up to `size` bytes at `at`; fewer only at the end of the file.
std::expected<std::string, std::string> readAt(int fd, std::uint64_t at, std::size_t size, const std::string& path) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(systemError("read", path, errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void noteProblem(LogRead& read, std::string problem) {
  if (read.skipped++ == 0) read.firstProblem = std::move(problem);
}

}  // namespace

std::expected<LogRead, std::string> readLog(const std::string& path, const std::string& generation,
                                            std::uint64_t offset) {
  // O_NONBLOCK: a FIFO put in the folder must not stall the read.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return std::unexpected(systemError("open", path, errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::unexpected(systemError("stat", path, errno));
  if (!S_ISREG(info.st_mode)) return std::unexpected(path + " is not a regular file");
  const auto size = static_cast<std::uint64_t>(info.st_size);

  LogRead read;
  auto first = readAt(file.get(), 0, maxLineBytes + 1, path);
  if (!first) return std::unexpected(first.error());
  const std::size_t headerEnd = first->find('\n');
  if (headerEnd == std::string::npos) {
    if (first->size() > maxLineBytes) noteProblem(read, "the first line is longer than 64 KiB");
    return read;
  }
  auto header = decodeHeader(std::string_view(*first).substr(0, headerEnd));
  if (!header) {
    noteProblem(read, header.error());
    return read;
  }
  read.header = std::move(*header);

  std::uint64_t at = offset;
  if (read.header->generation != generation || offset <= headerEnd || offset > size) {
    at = headerEnd + 1;
    read.fromStart = true;
  }
  read.resumeAt = at;
  // Room for the lines to come, at the size a session's line has about: a
  // growing list would move every operation read so far, again and again.
  read.entries.reserve(static_cast<std::size_t>((size - at) / typicalLineBytes));

  // Bytes of an unfinished line carried from one piece to the next, and
  // whether the line under way is already too long to keep.
  std::string pending;
  bool overlong = false;
  while (at < size) {
    auto piece = readAt(file.get(), at, static_cast<std::size_t>(std::min<std::uint64_t>(chunkBytes, size - at)), path);
    if (!piece) return std::unexpected(piece.error());
    if (piece->empty()) break;  // the file shrank while being read
    const std::uint64_t pieceStart = at;
    at += piece->size();
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = piece->find('\n', start);
      if (end == std::string::npos) break;
      const std::string_view rest = std::string_view(*piece).substr(start, end - start);
      if (overlong || pending.size() + rest.size() > maxLineBytes) {
        noteProblem(read, "a line is longer than 64 KiB");
      } else {
        const std::string_view line = pending.empty() ? rest : std::string_view(pending.append(rest));
        if (auto entry = decodeEntry(line, read.header->device); entry) {
          read.entries.push_back(std::move(*entry));
        } else {
          noteProblem(read, entry.error());
        }
      }
      read.resumeAt = pieceStart + end + 1;
      pending.clear();
      overlong = false;
      start = end + 1;
    }
    const std::string_view tail = std::string_view(*piece).substr(start);
    if (overlong || pending.size() + tail.size() > maxLineBytes) {
      overlong = true;
      pending.clear();
    } else {
      pending.append(tail);
    }
  }
  return read;
}

}  // namespace velmo::sync
