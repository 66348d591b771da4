#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pictures/picture_sizes.hpp"
#include "app/desktop/page_command.hpp"
#include "app/desktop/shortcut_status.hpp"

namespace velmo {

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct ScreenInfo {
  bool isCurrent = false;  // holds the window (or is the main screen when none does)
  int width = 0;           // the whole screen's logical size
  int height = 0;
  int scale = 1;  // device pixels per logical pixel
};

struct FileFilter {
  std::string displayName;
  std::string pattern;  // ";"-separated globs, e.g. "*.jpg;*.png"
};

struct OpenFileRequest {
  std::string title;
  std::vector<FileFilter> filters;
};

struct OpenFolderRequest {
  std::string title;
};

struct SaveFileRequest {
  std::string title;
  std::string suggestedName;  // the file name the dialog starts with
  std::vector<FileFilter> filters;
};

struct NotificationButton {
  std::string label;
  std::string action;  // a detailed application action, e.g. "app.take-break"
};

// A desktop notification: Velmo's icon, a default action that brings the
// window to the front, and buttons that activate application actions.
struct Notification {
  std::string id;  // a later notification with the same id replaces it
  std::string title;
  std::string body;
  std::vector<NotificationButton> buttons;
};

// Everything the application needs from the desktop it runs on. The GTK shell
// implements it; tests substitute a fake. Window operations are queued to the
// interface thread in the order they are issued and may be called from any
// thread.
class ShellPort {
 public:
  virtual ~ShellPort() = default;

  virtual void logError(std::string_view message) = 0;

  // Blocks the calling thread until the user answers. The empty path means
  // the user cancelled.
  virtual std::expected<std::string, std::string> openFile(const OpenFileRequest& request) = 0;
  // The same for a folder to choose.
  virtual std::expected<std::string, std::string> chooseFolder(const OpenFolderRequest& request) = 0;
  // The same for a file to write; the dialog asks before an existing file
  // is chosen for replacing.
  virtual std::expected<std::string, std::string> saveFile(const SaveFileRequest& request) = 0;

  // Leaves fullscreen and the maximised state, if the window is in either,
  // and returns once the window manager has applied that (or after a short
  // bound), so that windowSize() then reads the window's real normal size.
  virtual void leaveFullscreenAndMaximised() = 0;
  virtual WindowSize windowSize() = 0;
  virtual void setWindowSize(int width, int height) = 0;
  // Relative to the visible (work) area of the window's current screen.
  virtual void setWindowPosition(int x, int y) = 0;
  virtual void centreWindow() = 0;
  virtual void setAlwaysOnTop(bool onTop) = 0;
  virtual std::expected<std::vector<ScreenInfo>, std::string> screens() = 0;

  // Hands a notification to the desktop's notification service; callable
  // from any thread, returns at once.
  virtual void notify(const Notification& notification) = 0;
  // How long no input has reached the desktop, in milliseconds, or why that
  // cannot be read here. Callable from any thread.
  virtual std::expected<std::int64_t, std::string> idleMs() = 0;

  // Picture decoding, for the scaled copies of imported pictures; callable
  // from any thread, and slow (it runs on the caller's).
  // The picture's size in pixels, from the start of its file.
  virtual std::expected<PictureSize, std::string> pictureSize(const std::string& path) = 0;
  // Decodes the whole picture at `from` and writes it at `size` as a JPEG
  // file at `to`.
  virtual std::expected<void, std::string> writeScaledPicture(const std::string& from, const std::string& to,
                                                              PictureSize size) = 0;
  // --- The desktop outside the window ---
  // The page's stopwatch report (JSON text) once it has carried out a
  // command, or why it could not.
  using PageAnswer = std::function<void(std::expected<std::string, std::string>)>;
  // Has the page carry out `command` as its key would. `done` runs exactly
  // once, on any thread.
  virtual void sendPageCommand(PageCommand command, PageAnswer done) = 0;
  // The stopwatch mirror changed: whatever shows it outside the window redraws.
  virtual void stopwatchChanged() = 0;
  // The settings "panelIcon" and "closeToPanel".
  virtual void showPanelIcon(bool shown) = 0;
  // Closing the window hides it while the panel shows Velmo; the stopwatch runs on.
  virtual void keepRunningWhenClosed(bool keep) = 0;
  // Makes `accelerator` (GTK accelerator text) start and pause the stopwatch
  // while any application has the focus; "" releases it. A refused key
  // leaves the binding before it in place. Blocks until the desktop answered.
  virtual ShortcutGrab bindGlobalShortcut(const std::string& accelerator) = 0;
};

}  // namespace velmo
