#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

namespace velmo::gtk {

// One way out for every way of leaving: the title-bar button and Alt+F4
// (delete-event), SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C in a
// terminal). Each asks the page to close, which runs its unload handlers (the
// page writes its in-progress record there); the page's "close" then destroys
// the window. A page that has not answered within a second is closed anyway.
class GracefulClose {
 public:
  GracefulClose(GtkWindow* window, WebKitWebView* view);
  ~GracefulClose();
  GracefulClose(const GracefulClose&) = delete;
  GracefulClose& operator=(const GracefulClose&) = delete;

  // Whether a close has been asked for and the window is still waiting on the page.
  bool underway() const { return deadline_ != 0; }
  // Closes at once: the page can no longer answer.
  void destroyWindow();
  // Starts the close path (Quit in a menu, `velmo --quit`).
  void request();
  // Asked at each close of the window by its user: true hides the window
  // instead, and Velmo runs on (the panel's "keep running" setting).
  void hideInsteadWhen(std::function<bool()> hides) { hidesInstead_ = std::move(hides); }

 private:
  GtkWindow* window_;
  WebKitWebView* view_;
  guint signalSources_[3] = {};
  guint deadline_ = 0;  // the one-second bound, while a close is under way
  std::function<bool()> hidesInstead_;
};

}  // namespace velmo::gtk
