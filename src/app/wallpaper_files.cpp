/*
 * Reads a picture under a size limit, builds data URLs from bytes, writes new files and lists a
 * directory in order. The work rests on POSIX calls, whose failures come back as std::unexpected
 * with a text made from errno. Descriptors and directory streams are held by owning objects, so
 * the early returns need no cleanup of their own.
 */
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

// Owns one descriptor and closes it when it goes out of scope. It can't be copied, because two
// owners would close the same number twice, and the second close could hit a file opened in
// between. The -1 of a failed open may be held; it is not closed.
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

// read() that carries on after a signal interrupts it.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// write() may take fewer bytes than it is given, so each round drops what was taken: of 10 bytes
// with 4 written, 6 go into the next call. An interrupted call is repeated with the same bytes.
// Empty input succeeds without a write.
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

std::unexpected<ImageError> imageError(ImageProblem problem, std::string text) {
  return std::unexpected(ImageError{problem, std::move(text)});
}

}  // namespace

// The dot is looked for only after the last slash: "/a.b/photo" gives "", "/a/photo.tar.gz" gives
// ".gz".
std::string fileExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot));
}

// There is no error for an unknown or missing extension: whatever is not PNG, GIF or WebP is
// called JPEG.
std::string mimeTypeFor(std::string_view extension) {
  std::string lower(extension);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == ".png") return "image/png";
  if (lower == ".gif") return "image/gif";
  if (lower == ".webp") return "image/webp";
  return "image/jpeg";
}

std::expected<std::string, ImageError> readImage(const std::string& path) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) return imageError(ImageProblem::unreadable, systemError("open", path, errno));
  struct stat info {};
  // Asked of the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(file.get(), &info) != 0) return imageError(ImageProblem::unreadable, systemError("stat", path, errno));
  if (!S_ISREG(info.st_mode)) return imageError(ImageProblem::notRegularFile, path + " is not a regular file");
  // Exactly 52428800 bytes still pass; one more is refused.
  if (info.st_size > maxImageBytes) {
    return imageError(ImageProblem::tooLarge, path + " is larger than 50 MiB (" + std::to_string(info.st_size) +
                                                  " bytes)");
  }

  std::string bytes;
  // The callback can only return a length, so it leaves the errno of a failed read here; 0 means
  // that none failed.
  int readError = 0;
  // One buffer of the known size, not zeroed first; a file that shrank while
  // it was read keeps what was there, one that grew after fstat is cut.
  const auto size = static_cast<std::size_t>(info.st_size);
  // (The size the callback receives is not used: libstdc++ 12 passes the capacity.)
  bytes.resize_and_overwrite(size, [&](char* data, std::size_t) {
    std::size_t filled = 0;
    // One read may deliver only part. With a size of 100, reads of 60 and then 0 (end of file)
    // leave a string of 60 bytes.
    while (filled < size) {
      const ssize_t n = readSome(file.get(), data + filled, size - filled);
      if (n < 0) readError = errno;
      if (n <= 0) break;
      filled += static_cast<std::size_t>(n);
    }
    return filled;
  });
  if (readError != 0) return imageError(ImageProblem::unreadable, systemError("read", path, readError));
  return bytes;
}

std::string dataURL(std::string_view name, std::string_view bytes) {
  const std::string prefix = "data:" + mimeTypeFor(fileExtension(name)) + ";base64,";
  std::string url;
  // Base64 makes four characters of every three bytes, so the room is taken once, sparing a large
  // picture repeated copying as the text grows.
  url.reserve(prefix.size() + base64Size(bytes.size()));
  url += prefix;
  appendBase64(url, bytes);
  return url;
}

std::expected<void, std::string> writeNewFile(const std::string& path, std::string_view bytes) {
  // O_EXCL makes the open fail when the path exists, so the unlink below is reached only for a
  // file this call created.
  FileDescriptor to(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!to.valid()) return std::unexpected(systemError("open", path, errno));
  auto written = writeAll(to.get(), bytes, path);
  if (!written) ::unlink(path.c_str());
  return written;
}

std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(dir.c_str()), ::closedir);
  if (!stream) return std::unexpected(systemError("open", dir, errno));
  std::vector<std::string> names;
  for (;;) {
    // readdir() returns null both at the end and on an error. Only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) {
      if (errno != 0) return std::unexpected(systemError("readdir", dir, errno));
      break;
    }
    const std::string_view name = entry->d_name;
    // The view points into the entry, which the next readdir() may overwrite; emplace_back() makes
    // the copy that lasts.
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // std::string compares as unsigned bytes, which is the order wanted.
  std::ranges::sort(names);
  return names;
}

}  // namespace velmo
