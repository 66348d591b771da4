#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/port.hpp"
#include "shell/gtk/idle/desktop_idle_time.hpp"

namespace velmo::gtk {

// Answers that stand in for the file dialogs (the test build's fake): a
// path, or the empty path for "cancelled". Unset: the dialog is shown.
struct FileDialogAnswers {
  std::optional<std::string> open;
  std::optional<std::string> save;
  std::optional<std::string> folder;
};

// Where the desktop operations go on GTK: the shell's pieces for them,
// called on the main thread.
struct DesktopHooks {
  std::function<void(PageCommand, ShellPort::PageAnswer)> sendPageCommand;
  std::function<void()> stopwatchChanged;
  std::function<void(bool)> showPanelIcon;
  std::function<void(bool)> keepRunningWhenClosed;
  std::function<ShortcutGrab(const std::string&)> bindGlobalShortcut;
};

// The platform port on GTK 3. Sizes are outer sizes (title bar included) and
// positions place the outer frame's top-left corner. Every window operation
// runs on the main thread in issue order. On platforms that cannot move a
// window or keep it on top (Wayland), GTK ignores those requests: the window
// simply stays where the compositor puts it.
class GtkPort final : public ShellPort {
 public:
  GtkPort(GtkWindow* window, FileDialogAnswers fileDialogAnswers);
  ~GtkPort() override;
  GtkPort(const GtkPort&) = delete;
  GtkPort& operator=(const GtkPort&) = delete;

  // Main thread, once the main loop has ended: runs what is still queued,
  // answers an open dialog as cancelled, and turns later operations into
  // no-ops so that no caller waits on a loop that no longer runs.
  void close();
  // Main thread, before start-up begins.
  void attachDesktop(DesktopHooks hooks) { desktop_ = std::move(hooks); }

  void logError(std::string_view message) override;
  std::expected<std::string, std::string> openFile(const OpenFileRequest& request) override;
  std::expected<std::string, std::string> saveFile(const SaveFileRequest& request) override;
  std::expected<std::string, std::string> chooseFolder(const OpenFolderRequest& request) override;
  void leaveFullscreenAndMaximised() override;
  WindowSize windowSize() override;
  void setWindowSize(int width, int height) override;
  void setWindowPosition(int x, int y) override;
  void centreWindow() override;
  void setAlwaysOnTop(bool onTop) override;
  std::expected<std::vector<ScreenInfo>, std::string> screens() override;
  void notify(const Notification& notification) override;
  std::expected<std::int64_t, std::string> idleMs() override;
  std::expected<PictureSize, std::string> pictureSize(const std::string& path) override;
  std::expected<void, std::string> writeScaledPicture(const std::string& from, const std::string& to,
                                                      PictureSize size) override;
  void sendPageCommand(PageCommand command, PageAnswer done) override;
  void stopwatchChanged() override;
  void showPanelIcon(bool shown) override;
  void keepRunningWhenClosed(bool keep) override;
  ShortcutGrab bindGlobalShortcut(const std::string& accelerator) override;

 private:
  using FileAnswer = std::expected<std::string, std::string>;
  // What a file dialog shows: the open and the save dialog differ only here.
  struct ChooserRequest {
    GtkFileChooserAction action;
    const char* acceptLabel;
    std::string title;
    std::string suggestedName;  // saving only
    std::vector<FileFilter> filters;
  };

  // Queues `task` unless the port is closed; false when it was not queued.
  bool post(std::function<void()> task);
  // Runs `task` on the main thread and waits for its result; `fallback` once
  // the port is closed.
  template <typename T>
  T ask(std::function<T()> task, T fallback);
  // Shows a file dialog on the main thread and waits for the user's answer;
  // "cancelled" once the port is closed.
  FileAnswer choose(const ChooserRequest& request);

  // Main thread only.
  WindowSize outerSize() const;
  WindowSize decorationSize() const;
  GdkRectangle workArea() const;
  void showDialog(const ChooserRequest& request, std::promise<FileAnswer>& answer);
  // Settles a pending leaveFullscreenAndMaximised() once the window is normal
  // again and has left the size it had in the other state (or `force`d when
  // the window manager took too long), then runs the operations held back.
  void settleStateChange(bool force = false);
  // Ends the wait for the window manager's answer to a resize.
  void settleResize();
  // Queues a geometry operation (or a read of the geometry) like post(). It
  // runs once the window manager has answered the last resize or state
  // change: a size asked for while the window is still fullscreen would be
  // lost, and GTK can drop a resize asked for before the last one was
  // answered.
  bool postGeometry(std::function<void()> operation);
  // Main thread: runs held-back operations until one waits for an answer.
  void runHeldBack();
  void finishDialog(FileAnswer answer);

  GtkWindow* window_;
  DesktopHooks desktop_;
  const FileDialogAnswers fileDialogAnswers_;
  DesktopIdleTime idleTime_;
  std::mutex queueMutex_;
  bool closed_ = false;     // guarded by queueMutex_
  std::mutex dialogMutex_;  // one file dialog at a time
  std::mutex logMutex_;
  // Main thread only.
  struct PendingResize {
    WindowSize before;   // content size when the resize was asked for
    guint deadline = 0;  // settles it anyway when no answer comes
  };
  std::optional<PendingResize> pendingResize_;  // until the window manager answers it
  struct StateChange {
    std::shared_ptr<std::promise<void>> done;
    WindowSize before;  // content size in the fullscreen or maximised state
    guint deadline = 0;  // settles it anyway when the window manager is slow or absent
  };
  std::optional<StateChange> stateChange_;
  std::deque<std::function<void()>> heldBack_;  // geometry operations in issue order
  GtkFileChooserNative* dialog_ = nullptr;
  std::promise<FileAnswer>* dialogAnswer_ = nullptr;
};

}  // namespace velmo::gtk
