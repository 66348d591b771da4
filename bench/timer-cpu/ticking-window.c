/* The yardstick for the running stopwatch: a GTK 3 window of the same size
 * holding a WebKitGTK web view whose page rewrites one line of text four
 * times a second. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char page[] =
    "<body style=\"background:#111;color:#fff;font:64px monospace\">"
    "<div id=\"t\"></div><script>"
    "const t = document.getElementById('t'); const start = Date.now();"
    "setInterval(() => { t.textContent = ((Date.now() - start) / 1000).toFixed(1); }, 250);"
    "</script></body>";

int main(void) {
  gtk_init(NULL, NULL);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Ticking");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  WebKitWebView *view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_html(view, page, NULL);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
