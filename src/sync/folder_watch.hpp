#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace velmo::sync {

// Waits for a change in the sync folders (Linux inotify) or for a wake-up
// from another thread, whichever comes first. Another platform plugs its
// own file monitor in here.
class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Watches these folders, each while it exists, and no others. Cheap to
  // call again: a folder that came back is watched again.
  void watch(const std::vector<std::string>& folders);
  // Blocks up to `timeout`; true when a watched folder changed.
  bool wait(std::chrono::milliseconds timeout);
  // Ends a wait() under way, or the next one, at once. Any thread.
  void wake();

 private:
  int inotify = -1;
  int wakeup = -1;
  std::map<std::string, int> watched;  // folder to watch descriptor
};

}  // namespace velmo::sync
