/*
 * Reads, writes, replaces and lists files through POSIX calls, handing failures back as values
 * that carry the path and the reason. Reading opens first and then judges the open descriptor, so
 * that kind and size belong to the file that will be read. Replacing writes a sibling file and
 * renames it over the target only after every earlier step has succeeded. Descriptors are closed
 * by FileDescriptor on each way out.
 */
#include "app/files/file_io.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include "app/files/file_descriptor.hpp"
#include "app/files/system_error.hpp"

namespace velmo {
namespace {

// read() that carries on after a signal interrupts it.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// write() may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the other
// 6. Empty input succeeds without a call.
std::expected<void, std::string> writeAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemError("write", path, errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::unexpected<ReadError> readError(ReadProblem problem, std::string text) {
  return std::unexpected(ReadError{problem, std::move(text)});
}

}  // namespace

std::expected<OpenedFile, ReadError> openRegularFile(const std::string& path, std::int64_t maxBytes, Links links) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
  const int noFollow = links == Links::refuse ? O_NOFOLLOW : 0;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow));
  if (!file.valid()) {
    // A refused link fails with ELOOP: the link, not the reading, is wrong.
    if (errno == ELOOP && links == Links::refuse) return readError(ReadProblem::notRegularFile, path + " is a link");
    return readError(ReadProblem::unreadable, systemError("open", path, errno));
  }
  struct stat info {};
  // Asks about the descriptor, not the path, so the answer holds even if the path is replaced
  // after the open.
  if (::fstat(file.get(), &info) != 0) {
    return readError(ReadProblem::unreadable, systemError("stat", path, errno));
  }
  if (!S_ISREG(info.st_mode)) return readError(ReadProblem::notRegularFile, path + " is not a regular file");
  // A file of exactly maxBytes is accepted. The shift turns bytes into MiB for the text: 10485760
  // >> 20 is 10.
  if (info.st_size > maxBytes) {
    return readError(ReadProblem::tooLarge, path + " is larger than " + std::to_string(maxBytes >> 20) +
                                                " MiB (" + std::to_string(info.st_size) + " bytes)");
  }
  return OpenedFile{std::move(file), info};
}

std::expected<std::string, ReadError> readRegularFile(const std::string& path, std::int64_t maxBytes) {
  auto opened = openRegularFile(path, maxBytes, Links::follow);
  if (!opened) return std::unexpected(opened.error());
  const FileDescriptor& file = opened->fd;

  std::string bytes;
  int failure = 0;
  // One buffer of the known size, not zeroed first; a file that shrank while
  // it was read keeps what was there, one that grew after fstat is cut.
  const auto size = static_cast<std::size_t>(opened->info.st_size);
  // (The size the callback receives is not used: libstdc++ 12 passes the capacity.)
  bytes.resize_and_overwrite(size, [&](char* data, std::size_t) {
    std::size_t filled = 0;
    while (filled < size) {
      const ssize_t n = readSome(file.get(), data + filled, size - filled);
      // Saved at once, as later calls may change errno. A return of 0 means the file ended early;
      // it leaves failure at 0, so the shorter content is returned as a success.
      if (n < 0) failure = errno;
      if (n <= 0) break;
      filled += static_cast<std::size_t>(n);
    }
    // Becomes the string's length: if only 60 of 100 expected bytes were there, the result holds
    // 60.
    return filled;
  });
  if (failure != 0) return readError(ReadProblem::unreadable, systemError("read", path, failure));
  return bytes;
}

std::expected<void, std::string> writeNewFile(const std::string& path, std::string_view bytes) {
  FileDescriptor to(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!to.valid()) return std::unexpected(systemError("open", path, errno));
  auto written = writeAll(to.get(), bytes, path);
  // Reached only after O_EXCL has created the file here, so this cannot remove a file that existed
  // before the call.
  if (!written) ::unlink(path.c_str());
  return written;
}

// The process id separates processes and the atomic counter separates calls within one, giving
// names such as "a.json.partial-4242-0". Adding only a suffix keeps the file in the same
// directory, and so on the same file system, which rename() needs.
std::string uniqueSiblingName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::expected<void, std::string> replaceFileThrough(
    const std::string& path, const std::string& partial,
    const std::function<std::expected<void, std::string>(const std::string& partial)>& write) {
  ::unlink(partial.c_str());
  // `write` must have finished the file when it returns, since the rename follows directly. Until
  // that rename, `path` keeps its old content, so a failure before it loses only the partial file.
  auto written = write(partial);
  if (written && ::rename(partial.c_str(), path.c_str()) != 0) {
    written = std::unexpected(systemError("rename", path, errno));
  }
  if (!written) ::unlink(partial.c_str());
  return written;
}

std::expected<void, std::string> replaceFile(const std::string& path, std::string_view bytes) {
  return replaceFileThrough(path, uniqueSiblingName(path), [&](const std::string& partial) {
    // The descriptor belongs to this lambda, so it is closed before replaceFileThrough renames the
    // file.
    FileDescriptor to(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!to.valid()) return std::expected<void, std::string>(std::unexpected(systemError("open", partial, errno)));
    auto written = writeAll(to.get(), bytes, partial);
    // Without the flush a power cut soon after the rename may leave an empty file.
    if (written && ::fsync(to.get()) != 0) written = std::unexpected(systemError("fsync", partial, errno));
    return written;
  });
}

std::expected<void, std::string> appendToFile(const std::string& path, std::string_view bytes) {
  // Without O_CREAT a missing file is an error, not a new file. O_APPEND places each write at the
  // current end, even if another writer has extended the file meanwhile.
  FileDescriptor to(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!to.valid()) return std::unexpected(systemError("open", path, errno));
  auto written = writeAll(to.get(), bytes, path);
  if (written && ::fdatasync(to.get()) != 0) written = std::unexpected(systemError("fdatasync", path, errno));
  return written;
}

std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(dir.c_str()), ::closedir);
  if (!stream) return std::unexpected(systemError("open", dir, errno));
  std::vector<std::string> names;
  for (;;) {
    // readdir() returns null both at the end and on failure, and only errno tells them apart, so
    // it is cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) {
      if (errno != 0) return std::unexpected(systemError("readdir", dir, errno));
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // std::string compares as unsigned bytes, which is the order wanted.
  std::ranges::sort(names);
  return names;
}

}  // namespace velmo
