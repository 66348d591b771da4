/*
 * Turns kernel file events and wake-ups from other threads into one blocking wait. watch() sets
 * which folders feed the inotify descriptor, and wait() polls it beside an eventfd that wake()
 * writes to. `watched` has no lock, so calls to watch() must not overlap.
 */
#include "sync/folder_watch.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace velmo::sync {
namespace {

constexpr std::uint32_t changes = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Empties a non-blocking descriptor; true when it held anything.
bool drain(int fd) {
  std::array<char, 4096> buffer{};
  bool any = false;
  while (::read(fd, buffer.data(), buffer.size()) > 0) any = true;
  return any;
}

}  // namespace

FolderWatch::FolderWatch()
    : inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), wakeup(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
  if (inotify >= 0) ::close(inotify);
  if (wakeup >= 0) ::close(wakeup);
}

void FolderWatch::watch(const std::vector<std::string>& folders) {
  if (inotify < 0) return;  // without inotify the minute's read still runs
  std::map<std::string, int> now;
  for (const std::string& folder : folders) {
    // Adding a folder already watched returns its existing descriptor; a missing one gives -1 and
    // stays out of the map until a later call succeeds.
    const int wd = ::inotify_add_watch(inotify, folder.c_str(), changes);
    if (wd >= 0) now[folder] = wd;
  }
  for (const auto& [folder, wd] : watched) {
    if (!now.contains(folder)) ::inotify_rm_watch(inotify, wd);
  }
  watched = std::move(now);
}

bool FolderWatch::wait(std::chrono::milliseconds timeout) {
  // poll skips negative descriptors, so without inotify the timeout and wake-ups still work.
  std::array<pollfd, 2> fds{{{inotify, POLLIN, 0}, {wakeup, POLLIN, 0}}};
  const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(timeout.count(), 0)));
  if (ready <= 0) return false;
  // Left unread, the eventfd would end every later wait at once; one read zeroes it, however many
  // wakes it counted.
  if ((fds[1].revents & POLLIN) != 0) drain(wakeup);
  return (fds[0].revents & POLLIN) != 0 && drain(inotify);
}

void FolderWatch::wake() {
  const std::uint64_t one = 1;
  if (wakeup >= 0) (void)::write(wakeup, &one, sizeof one);
}

}  // namespace velmo::sync
