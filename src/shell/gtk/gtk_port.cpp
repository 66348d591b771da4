/*
 * Carries window, dialog and desktop requests from other threads to GTK's main thread, blocking
 * the caller on a promise where it wants an answer. Geometry requests also pass through heldBack_,
 * a queue that stands still while the window manager has yet to answer a state change or a resize.
 * The window's signals or a timeout settle that wait, and runHeldBack() then carries on in the
 * order of the calls. close() refuses new work and answers what is left.
 */
#include "shell/gtk/gtk_port.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "app/language/translation.hpp"
#include "shell/gtk/file_filter.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/gtk/notify/desktop_notifications.hpp"
#include "shell/pixbuf/picture_scaler.hpp"

namespace velmo::gtk {

GtkPort::GtkPort(GtkWindow* window, FileDialogAnswers fileDialogAnswers)
    : window_(GTK_WINDOW(g_object_ref(window))), fileDialogAnswers_(std::move(fileDialogAnswers)) {
  // A resize is asynchronous under a window manager: it is answered once the
  // window's size changes (to the size asked for, or to what the manager
  // allowed).
  g_signal_connect(
      window_, "configure-event",
      G_CALLBACK(+[](GtkWidget*, GdkEventConfigure* event, GtkPort* self) -> gboolean {
        // A move sends this event too, so only a changed size counts. After asking for 400x300
        // from 800x600, an event with 800x600 is ignored, while 640x480 settles the resize.
        const auto& pending = self->pendingResize_;
        if (pending && (event->width != pending->before.width || event->height != pending->before.height)) {
          self->settleResize();
        }
        // The state flags and the new size can arrive in either order, so both signals try to
        // settle and the later one succeeds.
        self->settleStateChange();
        return FALSE;
      }),
      this);
  g_signal_connect(window_, "window-state-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventWindowState*, GtkPort* self) -> gboolean {
                     self->settleStateChange();
                     return FALSE;
                   }),
                   this);
}

GtkPort::~GtkPort() {
  // The handlers hold a bare pointer to this object, and the window may live on through other
  // references.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_object_unref(window_);
}

// The order matters. Setting closed_ first stops new tasks, draining then runs the ones already
// queued, which may add to heldBack_ or find a dialog open, and only after that are those two
// emptied. Held-back operations can start a fresh wait of their own, so each round settles again
// before taking the next one. The post() calls inside the settle methods are refused by now, which
// leaves this loop to run the queue.
void GtkPort::close() {
  {
    std::lock_guard lock(queueMutex_);
    closed_ = true;
  }
  drainMainThread();
  if (dialog_ != nullptr) finishDialog(std::string{});
  // Nothing answers any more: run what is held back without waiting, so that
  // every caller gets its answer.
  for (;;) {
    settleStateChange(true);
    settleResize();
    if (heldBack_.empty()) break;
    auto operation = std::move(heldBack_.front());
    heldBack_.pop_front();
    operation();
  }
}

bool GtkPort::post(std::function<void()> task) {
  // Held across both the check and the queueing, so close() cannot slip in between: a task
  // accepted here is queued before close() drains.
  std::lock_guard lock(queueMutex_);
  if (closed_) return false;
  postToMainThread(std::move(task));
  return true;
}

// Blocks the caller until the main thread has run `task`, which is why the lambda may refer to
// locals. Called on the main thread, it would wait for a task that thread can no longer reach.
// `fallback` is returned only when the port is closed.
template <typename T>
T GtkPort::ask(std::function<T()> task, T fallback) {
  std::promise<T> result;
  if (!post([&] { result.set_value(task()); })) return fallback;
  return result.get_future().get();
}

void GtkPort::logError(std::string_view message) {
  std::ostringstream line;
  // Built in full first, so that lines from several threads do not mix.
  line << "ERR | " << message << '\n';
  std::lock_guard lock(logMutex_);
  std::cerr << line.str() << std::flush;
}

WindowSize GtkPort::decorationSize() const {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdkWindow == nullptr) return {};
  // The window manager's own figure (left, right, top, bottom). Subtracting
  // the window's size from its frame's instead races the manager: one of the
  // two can be read before a resize and the other after it.
  constexpr gulong kItems = 4;
  GdkAtom type{};
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  // The length asked for counts 32-bit units as four bytes; the items come
  // back as longs.
  const gboolean found = gdk_property_get(gdkWindow, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                          gdk_atom_intern_static_string("CARDINAL"), 0, kItems * 4, FALSE, &type,
                                          &format, &length, &data);
  WindowSize decoration{};
  // Xlib hands 32-bit items over as longs, so on a 64-bit system four items take 32 bytes, not 16.
  // Anything else leaves the decoration at zero.
  if (found && format == 32 && length == static_cast<gint>(kItems * sizeof(long))) {
    const auto* extents = reinterpret_cast<const long*>(data);
    // Extents of 1, 1, 30 and 1 give a decoration 2 wide and 31 high.
    decoration = {static_cast<int>(extents[0] + extents[1]), static_cast<int>(extents[2] + extents[3])};
  }
  g_free(data);
  return decoration;
}

WindowSize GtkPort::outerSize() const {
  const WindowSize decoration = decorationSize();
  WindowSize content{};
  gtk_window_get_size(window_, &content.width, &content.height);
  // GTK's size leaves out the window manager's frame: 400x300 inside a 2x31 decoration is 402x331
  // outside.
  return {content.width + decoration.width, content.height + decoration.height};
}

GdkRectangle GtkPort::workArea() const {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
  // Before the window is realized it has no GdkWindow to locate, so the primary monitor stands in,
  // then the first one, then a fixed 1920x1080 area.
  GdkMonitor* monitor = gdkWindow != nullptr ? gdk_display_get_monitor_at_window(display, gdkWindow)
                                             : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 1920, 1080};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

namespace {

// How long the window manager may take to answer a state change or a resize
// before the window is taken as it is.
constexpr guint kStateChangeBoundMs = 3000;
constexpr guint kResizeBoundMs = 1000;
constexpr auto kLeftStates = GdkWindowState(GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_MAXIMIZED);

GdkWindowState windowState(GtkWindow* window) {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
  // An unrealized window reports no flags and so counts as neither fullscreen nor maximized.
  return gdkWindow != nullptr ? gdk_window_get_state(gdkWindow) : GdkWindowState{};
}

}  // namespace

void GtkPort::leaveFullscreenAndMaximised() {
  // Shared because the promise outlives the operation: stateChange_ keeps it until the window
  // settles. A std::function also needs its lambda to be copyable, which a promise held directly
  // would prevent.
  auto done = std::make_shared<std::promise<void>>();
  auto settled = done->get_future();
  const bool queued = postGeometry([this, done] {
    const GdkWindowState state = windowState(window_);
    if ((state & kLeftStates) == 0) {
      done->set_value();
      return;
    }
    WindowSize before{};
    gtk_window_get_size(window_, &before.width, &before.height);
    // Recorded before the window is asked to change, so that signals raised by the request find
    // the wait in place.
    stateChange_ = StateChange{done, before, 0};
    // The window manager answers in its own time, or never (no window
    // manager at all): after a bound, carry on with whatever size it has.
    stateChange_->deadline = g_timeout_add(
        kStateChangeBoundMs,
        +[](gpointer self) -> gboolean {
          // Returning G_SOURCE_REMOVE already ends this source; the zero keeps settleStateChange()
          // from removing it a second time.
          static_cast<GtkPort*>(self)->stateChange_->deadline = 0;
          static_cast<GtkPort*>(self)->settleStateChange(true);
          return G_SOURCE_REMOVE;
        },
        this);
    if ((state & GDK_WINDOW_STATE_FULLSCREEN) != 0) gtk_window_unfullscreen(window_);
    if ((state & GDK_WINDOW_STATE_MAXIMIZED) != 0) gtk_window_unmaximize(window_);
  });
  // If the port was closed, the operation was never queued and nothing would fulfil the promise,
  // so waiting would hang.
  if (queued) settled.wait();  // bounded by the deadlines, or by close()
}

// Ends the wait once the flags are gone and the size differs from the one before. A fullscreen
// 1920x1080 window that has lost its flag but still measures 1920x1080 keeps waiting for its
// normal size. `force` skips both tests, for the timeout and for close().
void GtkPort::settleStateChange(bool force) {
  if (!stateChange_) return;
  if (!force) {
    if ((windowState(window_) & kLeftStates) != 0) return;
    // Window managers send the normal size before or after the state change.
    WindowSize now{};
    gtk_window_get_size(window_, &now.width, &now.height);
    if (now.width == stateChange_->before.width && now.height == stateChange_->before.height) return;
  }
  StateChange settled = std::move(*stateChange_);
  // Cleared before the queue is resumed, because runHeldBack() stops while stateChange_ is set.
  stateChange_.reset();
  if (settled.deadline != 0) g_source_remove(settled.deadline);
  settled.done->set_value();
  post([this] { runHeldBack(); });
}

// Unlike a state change, a resize has no caller waiting on it; only the queue behind it is held
// up.
void GtkPort::settleResize() {
  if (!pendingResize_) return;
  if (pendingResize_->deadline != 0) g_source_remove(pendingResize_->deadline);
  pendingResize_.reset();
  post([this] { runHeldBack(); });
}

void GtkPort::sendPageCommand(PageCommand command, PageAnswer done) {
  // Both the task and the refusal below need the callback, but a single one of them calls it,
  // depending on whether the task was queued.
  auto shared = std::make_shared<PageAnswer>(std::move(done));
  const bool queued = post([this, command, shared] {
    if (desktop_.sendPageCommand) desktop_.sendPageCommand(command, std::move(*shared));
    else (*shared)(std::unexpected(std::string("there is no page to send commands to")));
  });
  if (!queued) (*shared)(std::unexpected(std::string("Velmo is closing")));
}

// Like the two methods after it, this returns without waiting; the request is dropped if the port
// is closed or the hook is not set.
void GtkPort::stopwatchChanged() {
  post([this] {
    if (desktop_.stopwatchChanged) desktop_.stopwatchChanged();
  });
}

void GtkPort::showPanelIcon(bool shown) {
  post([this, shown] {
    if (desktop_.showPanelIcon) desktop_.showPanelIcon(shown);
  });
}

void GtkPort::keepRunningWhenClosed(bool keep) {
  post([this, keep] {
    if (desktop_.keepRunningWhenClosed) desktop_.keepRunningWhenClosed(keep);
  });
}

ShortcutGrab GtkPort::bindGlobalShortcut(const std::string& accelerator) {
  const ShortcutGrab closing{ShortcutGrab::Result::Unavailable, "Velmo is closing"};
  return ask<ShortcutGrab>(
      [this, accelerator, closing] {
        return desktop_.bindGlobalShortcut ? desktop_.bindGlobalShortcut(accelerator) : closing;
      },
      closing);
}

// Operations join the back of the queue even when nothing is pending, so none overtakes an earlier
// one.
bool GtkPort::postGeometry(std::function<void()> operation) {
  return post([this, operation = std::move(operation)]() mutable {
    heldBack_.push_back(std::move(operation));
    runHeldBack();
  });
}

void GtkPort::runHeldBack() {
  // Tested again after each operation, since that operation may have begun a wait. After
  // setWindowSize() and centreWindow(), the centring stays queued until the resize settles and so
  // uses the new size.
  while (!heldBack_.empty() && !stateChange_ && !pendingResize_) {
    auto operation = std::move(heldBack_.front());
    heldBack_.pop_front();
    operation();
  }
}

// Queued with the geometry operations, so the answer reflects resizes requested before it. Gives
// an empty size when the port is closed.
WindowSize GtkPort::windowSize() {
  std::promise<WindowSize> result;
  if (!postGeometry([&] { result.set_value(outerSize()); })) return {};
  return result.get_future().get();
}

void GtkPort::setWindowSize(int width, int height) {
  postGeometry([this, width, height] {
    const WindowSize decoration = decorationSize();
    // The caller's size includes the frame, GTK's does not: 402x331 with a 2x31 decoration asks
    // for 400x300. The floor of 1 keeps a request smaller than the frame valid, as GTK does not
    // accept zero or negative sizes.
    const WindowSize content{std::max(1, width - decoration.width), std::max(1, height - decoration.height)};
    WindowSize current{};
    gtk_window_get_size(window_, &current.width, &current.height);
    gtk_window_resize(window_, content.width, content.height);
    if (content.width == current.width && content.height == current.height) return;  // nothing to answer
    // Holds the content size from before the request, which the configure-event handler compares
    // with. While this is set, later geometry operations stay queued.
    pendingResize_ = PendingResize{current, 0};
    // A manager that keeps the size (or none at all) sends no answer.
    pendingResize_->deadline = g_timeout_add(
        kResizeBoundMs,
        +[](gpointer self) -> gboolean {
          static_cast<GtkPort*>(self)->pendingResize_->deadline = 0;
          static_cast<GtkPort*>(self)->settleResize();
          return G_SOURCE_REMOVE;
        },
        this);
  });
}

void GtkPort::setWindowPosition(int x, int y) {
  postGeometry([this, x, y] {
    const GdkRectangle area = workArea();
    // Coordinates count from the work area of the window's monitor: with that area starting at
    // 1920,32, a position of 10,10 lands at 1930,42, clear of a panel along the top.
    gtk_window_move(window_, area.x + x, area.y + y);
  });
}

void GtkPort::centreWindow() {
  postGeometry([this] {
    const GdkRectangle area = workArea();
    // Centres the frame, not just the content. In a 1920x1048 area at 0,32, a 402x331 window goes
    // to 759,390, with integer division dropping the half pixel.
    const WindowSize size = outerSize();
    gtk_window_move(window_, area.x + (area.width - size.width) / 2,
                    area.y + (area.height - size.height) / 2);
  });
}

void GtkPort::setAlwaysOnTop(bool onTop) {
  postGeometry([this, onTop] { gtk_window_set_keep_above(window_, onTop); });
}

std::expected<std::vector<ScreenInfo>, std::string> GtkPort::screens() {
  using Result = std::expected<std::vector<ScreenInfo>, std::string>;
  // Goes through ask() and not the geometry queue, so a pending resize does not delay the list.
  return ask<Result>(
      [this]() -> Result {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
        GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
        GdkMonitor* current = gdkWindow != nullptr ? gdk_display_get_monitor_at_window(display, gdkWindow)
                                                   : gdk_display_get_primary_monitor(display);
        std::vector<ScreenInfo> list;
        const int count = gdk_display_get_n_monitors(display);
        for (int i = 0; i < count; ++i) {
          GdkMonitor* monitor = gdk_display_get_monitor(display, i);
          GdkRectangle geometry{};
          gdk_monitor_get_geometry(monitor, &geometry);
          // The first field marks the monitor the window is on. Width and height are in GDK's
          // application pixels; the scale factor relates them to device pixels.
          list.push_back({monitor == current, geometry.width, geometry.height, gdk_monitor_get_scale_factor(monitor)});
        }
        return list;
      },
      std::unexpected(std::string("the window is closed")));
}

std::expected<std::string, std::string> GtkPort::openFile(const OpenFileRequest& request) {
  // An answer set in advance is returned at once on the calling thread, and no dialog appears.
  if (fileDialogAnswers_.open) return *fileDialogAnswers_.open;
  // TRANSLATORS: the file dialogs' buttons; the letter after "_" is the button's access key.
  return choose({GTK_FILE_CHOOSER_ACTION_OPEN, translated("_Open"), request.title, "", request.filters});
}

std::expected<std::string, std::string> GtkPort::saveFile(const SaveFileRequest& request) {
  if (fileDialogAnswers_.save) return *fileDialogAnswers_.save;
  return choose({GTK_FILE_CHOOSER_ACTION_SAVE, translated("_Save"), request.title, request.suggestedName,
                 request.filters});
}

std::expected<std::string, std::string> GtkPort::chooseFolder(const OpenFolderRequest& request) {
  if (fileDialogAnswers_.folder) return *fileDialogAnswers_.folder;
  return choose({GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, translated("_Select"), request.title, "", {}});
}

GtkPort::FileAnswer GtkPort::choose(const ChooserRequest& request) {
  // Held until the dialog is answered, because dialog_ and dialogAnswer_ have room for one. A
  // second caller waits here for its turn.
  std::lock_guard oneAtATime(dialogMutex_);
  std::promise<FileAnswer> answer;
  auto future = answer.get_future();
  // The references to this frame stay valid because the caller blocks until the promise is set. An
  // empty string stands for no choice, the same answer as a cancelled dialog.
  if (!post([this, &request, &answer] { showDialog(request, answer); })) return std::string{};
  return future.get();
}

void GtkPort::showDialog(const ChooserRequest& request, std::promise<FileAnswer>& answer) {
  std::lock_guard lock(queueMutex_);
  // Checked again because a task queued before close() may run during its drain; opening a dialog
  // then would keep the caller waiting on a window that is going away.
  if (closed_) {
    answer.set_value(std::string{});
    return;
  }
  dialog_ = gtk_file_chooser_native_new(request.title.c_str(), window_, request.action, request.acceptLabel,
                                        translated("_Cancel"));
  dialogAnswer_ = &answer;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  if (request.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, request.suggestedName.c_str());
  }
  for (const FileFilter& wanted : request.filters) {
    gtk_file_chooser_add_filter(chooser, newFileFilter(wanted));  // takes ownership
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog_), TRUE);
  g_signal_connect(
      dialog_, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, GtkPort* self) {
        // Cancelling and dismissing the dialog are not errors and give an empty string.
        if (response != GTK_RESPONSE_ACCEPT) {
          self->finishDialog(std::string{});
          return;
        }
        // GTK returns null when the choice has no local path, as with some network locations.
        char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (path == nullptr) {
          self->finishDialog(std::unexpected(std::string("the chosen file is not a local file")));
          return;
        }
        std::string chosen(path);
        g_free(path);
        self->finishDialog(std::move(chosen));
      }),
      this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog_));
}

// Both members are emptied first, so a repeated call finds nothing to do and the promise is set
// only once. Setting it comes last because it wakes choose(), whose stack frame holds the promise
// and the request.
void GtkPort::finishDialog(FileAnswer answer) {
  GtkFileChooserNative* dialog = std::exchange(dialog_, nullptr);
  std::promise<FileAnswer>* promise = std::exchange(dialogAnswer_, nullptr);
  if (dialog != nullptr) {
    g_signal_handlers_disconnect_by_data(dialog, this);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog));
    g_object_unref(dialog);
  }
  if (promise != nullptr) promise->set_value(std::move(answer));
}

void GtkPort::notify(const Notification& notification) {
  // Captured by copy, since the caller does not wait and its notification may be gone when the
  // task runs.
  post([this, notification] {
    if (GtkApplication* application = gtk_window_get_application(window_)) {
      sendNotification(G_APPLICATION(application), notification);
    }
  });
}

// Answered on the calling thread, without a trip through the main one.
std::expected<std::int64_t, std::string> GtkPort::idleMs() { return idleTime_.idleMs(); }

std::expected<PictureSize, std::string> GtkPort::pictureSize(const std::string& path) {
  return pixbuf::pictureSize(path);
}

// Like pictureSize(), runs on the caller's thread, so scaling does not hold up the window unless
// the main thread itself calls it.
std::expected<void, std::string> GtkPort::writeScaledPicture(const std::string& from, const std::string& to,
                                                             PictureSize size) {
  return pixbuf::writeScaledJpeg(from, to, size);
}

}  // namespace velmo::gtk
