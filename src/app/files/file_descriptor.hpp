#pragma once

#include <unistd.h>

#include <utility>

namespace velmo {

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int get() const { return fd; }
  bool valid() const { return fd >= 0; }
  // Hands the descriptor over: the caller closes it.
  int release() { return std::exchange(fd, -1); }

 private:
  int fd = -1;
};

}  // namespace velmo
