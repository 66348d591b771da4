#include "app/wallpaper_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "app/base64.hpp"
#include "app/system_error.hpp"

namespace velmo {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int get() const { return fd; }
  bool valid() const { return fd >= 0; }

 private:
  int fd;
};

constexpr std::size_t chunkSize = 64 * 1024;

// read() that carries on after a signal interrupts it.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

std::expected<void, std::string> writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemError("write", path, errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

std::expected<void, std::string> copyBytes(int from, const std::string& src, int to, const std::string& dst) {
  std::string buffer(chunkSize, '\0');
  for (;;) {
    const ssize_t n = readSome(from, buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(systemError("read", src, errno));
    if (n == 0) return {};
    if (auto written = writeAll(to, buffer.data(), static_cast<std::size_t>(n), dst); !written) return written;
  }
}

}  // namespace

std::string fileExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot));
}

std::string mimeTypeFor(std::string_view extension) {
  std::string lower(extension);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == ".png") return "image/png";
  if (lower == ".gif") return "image/gif";
  if (lower == ".webp") return "image/webp";
  return "image/jpeg";
}

std::expected<std::string, std::string> dataURL(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::unexpected(systemError("open", path, errno));
  std::string bytes;
  std::string buffer(chunkSize, '\0');
  for (;;) {
    const ssize_t n = readSome(file.get(), buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(systemError("read", path, errno));
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return "data:" + mimeTypeFor(fileExtension(path)) + ";base64," + base64Encode(bytes);
}

std::expected<void, std::string> copyFile(const std::string& src, const std::string& dst) {
  FileDescriptor from(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from.valid()) return std::unexpected(systemError("open", src, errno));
  FileDescriptor to(::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!to.valid()) return std::unexpected(systemError("open", dst, errno));
  auto copied = copyBytes(from.get(), src, to.get(), dst);
  if (!copied) ::unlink(dst.c_str());
  return copied;
}

std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(dir.c_str()), ::closedir);
  if (!stream) return std::unexpected(systemError("open", dir, errno));
  std::vector<std::string> names;
  for (;;) {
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

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace velmo
