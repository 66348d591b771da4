/* The yardstick for Velmo's start-up: a GTK 3 window holding a WebKitGTK web
 * view on a one-line page, with the same size and the same dark background
 * before the page paints. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(void) {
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
  webkit_web_view_load_html(view, "<body style=\"background:#fff\">Hello</body>", NULL);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
