#include "shell/gtk/graceful_close.hpp"

#include <glib-unix.h>

#include <csignal>
#include <iterator>
#include <utility>

namespace velmo::gtk {
namespace {

constexpr guint kPageCloseBoundMs = 1000;

}  // namespace

GracefulClose::GracefulClose(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget* window, GdkEvent*, GracefulClose* self) -> gboolean {
                     if (self->hidesInstead_ && self->hidesInstead_()) {
                       gtk_widget_hide(window);
                       return TRUE;
                     }
                     self->request();
                     return TRUE;  // the window goes once the page has answered
                   }),
                   this);
  // A script's window.close(), the end of a WebDriver session, and the answer
  // to webkit_web_view_try_close() all arrive here.
  g_signal_connect_swapped(view_, "close", G_CALLBACK(+[](GracefulClose* self) { self->destroyWindow(); }), this);
  // Handled in the main loop, not in a signal handler: the close path needs
  // GTK, WebKit and time.
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (std::size_t i = 0; i < std::size(signals); ++i) {
    signalSources_[i] = g_unix_signal_add(
        signals[i],
        +[](gpointer self) -> gboolean {
          static_cast<GracefulClose*>(self)->request();
          return G_SOURCE_CONTINUE;
        },
        this);
  }
}

GracefulClose::~GracefulClose() {
  for (guint source : signalSources_) g_source_remove(source);
  if (deadline_ != 0) g_source_remove(deadline_);
  g_signal_handlers_disconnect_by_data(view_, this);
  if (GTK_IS_WINDOW(window_)) g_signal_handlers_disconnect_by_data(window_, this);
}

void GracefulClose::request() {
  if (deadline_ != 0) return;  // already closing; the bound still holds
  deadline_ = g_timeout_add(
      kPageCloseBoundMs,
      +[](gpointer self) -> gboolean {
        static_cast<GracefulClose*>(self)->deadline_ = 0;
        static_cast<GracefulClose*>(self)->destroyWindow();
        return G_SOURCE_REMOVE;
      },
      this);
  webkit_web_view_try_close(view_);
}

void GracefulClose::destroyWindow() {
  if (deadline_ != 0) g_source_remove(std::exchange(deadline_, 0));
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(std::exchange(window_, nullptr)));
}

}  // namespace velmo::gtk
