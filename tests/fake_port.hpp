#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/port.hpp"
#include "shell/pixbuf/picture_scaler.hpp"

namespace velmo::testing {

// Records what the App asks of the desktop and answers from scripted values.
class FakePort : public ShellPort {
 public:
  void logError(std::string_view message) override {
    std::scoped_lock guard(lock);
    logged.emplace_back(message);
  }

  std::expected<std::string, std::string> openFile(const OpenFileRequest& request) override {
    std::unique_lock guard(lock);
    requests.push_back(request);
    return answer(guard, dialogAnswer);
  }

  std::expected<std::string, std::string> chooseFolder(const OpenFolderRequest& request) override {
    std::unique_lock guard(lock);
    folderRequests.push_back(request);
    return answer(guard, folderAnswer);
  }

  std::expected<std::string, std::string> saveFile(const SaveFileRequest& request) override {
    std::unique_lock guard(lock);
    saveRequests.push_back(request);
    return answer(guard, saveAnswer);
  }

  void leaveFullscreenAndMaximised() override {
    std::scoped_lock guard(lock);
    if (!normalSize) return;
    size = *normalSize;
    normalSize.reset();
    operations.push_back("leave fullscreen and maximised");
  }
  WindowSize windowSize() override {
    std::scoped_lock guard(lock);
    return size;
  }
  void setWindowSize(int width, int height) override {
    std::this_thread::sleep_for(resizeDelay);
    std::scoped_lock guard(lock);
    size = {width, height};
    operations.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
  void setWindowPosition(int x, int y) override {
    std::scoped_lock guard(lock);
    operations.push_back("position " + std::to_string(x) + "," + std::to_string(y));
  }
  void centreWindow() override {
    std::scoped_lock guard(lock);
    operations.push_back("centre");
  }
  void setAlwaysOnTop(bool onTop) override {
    std::scoped_lock guard(lock);
    operations.push_back(onTop ? "on top" : "not on top");
  }
  std::expected<std::vector<ScreenInfo>, std::string> screens() override {
    std::scoped_lock guard(lock);
    return screenList;
  }

  void notify(const Notification& notification) override {
    std::scoped_lock guard(lock);
    notifications.push_back(notification);
  }
  std::expected<std::int64_t, std::string> idleMs() override {
    std::scoped_lock guard(lock);
    return idle;
  }

  // Pictures are decoded for real: only the desktop around them is fake.
  std::expected<PictureSize, std::string> pictureSize(const std::string& path) override {
    return pixbuf::pictureSize(path);
  }
  std::expected<void, std::string> writeScaledPicture(const std::string& from, const std::string& to,
                                                      PictureSize size) override {
    return pixbuf::writeScaledJpeg(from, to, size);
  }
  void sendPageCommand(PageCommand command, PageAnswer done) override {
    PageAnswer answerNow;
    {
      std::scoped_lock guard(lock);
      sentCommands.emplace_back(commandName(command));
      if (pageAnswers.empty()) {
        heldAnswers.push_back(std::move(done));
        return;
      }
      answerNow = std::move(done);
    }
    answerNow(pageAnswer());
  }
  void stopwatchChanged() override {
    std::scoped_lock guard(lock);
    ++stopwatchChanges;
  }
  void showPanelIcon(bool shown) override {
    std::scoped_lock guard(lock);
    desktopSettings.push_back(shown ? "panel icon" : "no panel icon");
  }
  ShortcutGrab bindGlobalShortcut(const std::string& accelerator) override {
    std::scoped_lock guard(lock);
    desktopSettings.push_back("shortcut " + accelerator);
    if (!takenShortcut.empty() && accelerator == takenShortcut) return {ShortcutGrab::Result::Taken, accelerator + " is taken"};
    return {ShortcutGrab::Result::Bound, ""};
  }
  void keepRunningWhenClosed(bool keep) override {
    std::scoped_lock guard(lock);
    desktopSettings.push_back(keep ? "keep running when closed" : "quit when closed");
  }

  // Keeps the next dialogs open until releaseDialog().
  void holdDialogs() {
    std::scoped_lock guard(lock);
    holdDialog = true;
  }
  void waitForDialog() {
    std::unique_lock guard(lock);
    changed.wait(guard, [this] { return dialogOpen; });
  }
  void releaseDialog() {
    std::scoped_lock guard(lock);
    holdDialog = false;
    changed.notify_all();
  }

  // A dialog stays open while holdDialogs() is in force.
  std::expected<std::string, std::string> answer(std::unique_lock<std::mutex>& guard,
                                                 const std::expected<std::string, std::string>& scripted) {
    dialogOpen = true;
    changed.notify_all();
    changed.wait(guard, [this] { return !holdDialog; });
    dialogOpen = false;
    return scripted;
  }

  // Gives the held answer to the `index`th command sent without one scripted.
  void answerHeld(std::size_t index, std::expected<std::string, std::string> answer) {
    PageAnswer done;
    {
      std::scoped_lock guard(lock);
      done = std::move(heldAnswers.at(index));
    }
    done(std::move(answer));
  }

  // The next scripted page answer, in order.
  std::expected<std::string, std::string> pageAnswer() {
    std::scoped_lock guard(lock);
    auto next = pageAnswers.front();
    pageAnswers.erase(pageAnswers.begin());
    return next;
  }

  std::mutex lock;
  std::condition_variable changed;
  bool holdDialog = false;
  bool dialogOpen = false;

  std::vector<std::string> logged;
  std::vector<OpenFileRequest> requests;
  std::expected<std::string, std::string> dialogAnswer = std::string();
  std::vector<OpenFolderRequest> folderRequests;
  std::expected<std::string, std::string> folderAnswer = std::string();
  std::vector<SaveFileRequest> saveRequests;
  std::expected<std::string, std::string> saveAnswer = std::string();
  WindowSize size{1280, 720};
  // How long a resize takes, as a window manager's round trip does.
  std::chrono::milliseconds resizeDelay{0};
  // Set while the window is fullscreen or maximised: its size in the normal state.
  std::optional<WindowSize> normalSize;
  std::vector<std::string> operations;
  // What the page answers to commands, one each, in order; none scripted:
  // the answer waits in heldAnswers for the test to give it.
  std::vector<std::expected<std::string, std::string>> pageAnswers;
  std::vector<PageAnswer> heldAnswers;
  std::vector<std::string> sentCommands;
  std::vector<std::string> desktopSettings;  // as the port was told them
  std::string takenShortcut;  // another application holds this key
  int stopwatchChanges = 0;
  std::expected<std::vector<ScreenInfo>, std::string> screenList = std::vector<ScreenInfo>{{true, 2560}};
  std::vector<Notification> notifications;
  // The desktop's idle time as the next look reads it.
  std::expected<std::int64_t, std::string> idle = std::int64_t{0};
};

}  // namespace velmo::testing
