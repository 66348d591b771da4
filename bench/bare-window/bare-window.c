/* The yardstick the benchmarks hold Velmo against: a GTK 3 window of Velmo's
 * size and dark background holding a WebKitGTK web view on a one-line page.
 *   bare-window            a static line (start-up and memory)
 *   bare-window --ticking  the line rewritten four times a second (CPU)
 *   bare-window --rolling  that, and one clock-sized digit sliding in for
 *                          400 ms each second (the floor of a rolling clock) */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char static_page[] = "<body style=\"background:#fff\">Hello</body>";

#define TICKING_SCRIPT                                         \
  "const t = document.getElementById('t'); const start = Date.now();" \
  "setInterval(() => { t.textContent = ((Date.now() - start) / 1000).toFixed(1); }, 250);"

static const char ticking_page[] =
    "<body style=\"background:#111;color:#fff;font:64px monospace\">"
    "<div id=\"t\"></div><script>" TICKING_SCRIPT "</script></body>";

static const char rolling_page[] =
    "<body style=\"background:#111;color:#fff;font:64px monospace\">"
    "<style>@keyframes in { from { transform: translateY(-110%) } }"
    " #d { font-size: 280px; line-height: 1; height: 1em; width: 0.62em; overflow: hidden }"
    " #d span { display: block; animation: in 400ms both }</style>"
    "<div id=\"t\"></div><div id=\"d\"></div><script>" TICKING_SCRIPT
    "const d = document.getElementById('d'); let n = 0;"
    "setInterval(() => { const s = document.createElement('span');"
    " s.textContent = String(n++ % 10); d.replaceChildren(s); }, 1000);"
    "</script></body>";

int main(int argc, char **argv) {
  const char *mode = argc > 1 ? argv[1] : "";
  const char *page = strcmp(mode, "--ticking") == 0   ? ticking_page
                     : strcmp(mode, "--rolling") == 0 ? rolling_page
                                                      : static_page;
  gtk_init(NULL, NULL);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  WebKitWebView *view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  const GdkRGBA background = {10 / 255.0, 10 / 255.0, 12 / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &background);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_html(view, page, NULL);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
