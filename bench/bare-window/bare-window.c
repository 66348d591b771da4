/* The yardstick the benchmarks hold Velmo against: a GTK 3 window of Velmo's
 * size and dark background holding a WebKitGTK web view on a one-line page.
 *   bare-window            a static line (start-up and memory)
 *   bare-window --sandboxed [MODE...]
 *                          any of these, with the web process in WebKit's
 *                          bubblewrap sandbox as Velmo runs it
 *   bare-window --ticking  the line rewritten four times a second (CPU)
 *   bare-window --rolling  that, and one clock-sized digit sliding in for
 *                          400 ms each second (the floor of a rolling clock)
 *   bare-window --clock    a clock-sized MM:SS with Velmo's text shadow,
 *                          rewritten each second (the floor of a plain clock)
 *   ... --wallpaper FILE   after --ticking, --rolling or --clock: that page
 *                          over the picture FILE under a 40 % black veil, as
 *                          Velmo's default background is drawn
 *   bare-window --react SCRIPT --wallpaper FILE
 *                          the --clock look over the wallpaper drawn by a React
 *                          page, the bundled SCRIPT (startup/react-look.jsx),
 *                          served with the picture from memory on a scheme of
 *                          its own, as Velmo serves its page (the floor of that
 *                          look as a React page)
 *   bare-window --echo     the floor of a bridge call: the page posts Velmo's
 *                          message shape to a handler that replies at once,
 *                          and prints the round trip (the mean of batches of
 *                          100 sequential calls) as "round_trip_ms=MEDIAN P99"
 *   bare-window --echo-threaded
 *                          that, with each message taking the way Velmo's
 *                          calls take: its two fields read, the answer made
 *                          on a worker thread and sent from the main thread
 *                          (the floor of a bridge that keeps calls off the
 *                          interface thread)
 * The --echo modes print their figure and quit. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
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

static const char clock_page[] =
    "<body style=\"background:#111;color:#fff;margin:0;height:100vh;display:grid;place-items:center\">"
    "<div id=\"c\" style=\"font:600 22vw/1 monospace;text-shadow:0 25px 25px rgb(0 0 0 / 0.15)\"></div>"
    "<script>const c = document.getElementById('c'); const start = Date.now();"
    "const show = () => { const s = Math.floor((Date.now() - start) / 1000);"
    " c.textContent = String(Math.floor(s / 60)).padStart(2, '0') + ':' + String(s % 60).padStart(2, '0'); };"
    "show(); setInterval(show, 1000);</script></body>";

/* Put before a page: the parser opens the body here and takes the page's
 * body attributes too. */
static const char wallpaper_layer[] =
    "<div style=\"position:fixed;inset:0;z-index:-1;background:url('%s') center/cover\">"
    "<div style=\"position:absolute;inset:0;background:rgb(0 0 0 / 0.4)\"></div></div>";

/* Sorted sample times in ms, as the page reports them. */
static const char sort_and_report[] =
    "const report = (name, xs) => { xs.sort((a, b) => a - b);"
    " const at = (p) => xs[Math.min(xs.length - 1, Math.floor(xs.length * p / 100))];"
    " window.webkit.messageHandlers.done.postMessage(name + '=' + at(50).toFixed(3) + ' ' + at(99).toFixed(3)); };";

static const char echo_page[] =
    "<body><script>" /* sort_and_report goes here */ "%s"
    "const echo = window.webkit.messageHandlers.echo;"
    "const call = async () => JSON.parse(await echo.postMessage({ method: 'GetVersion', args: '[]' }));"
    "(async () => { const times = [];"
    " for (let i = 0; i < 220; i++) { const start = performance.now();"
    "  for (let j = 0; j < 100; j++) await call();"
    "  if (i >= 20) times.push((performance.now() - start) / 100); }"
    " report('round_trip_ms', times); })();"
    "</script></body>";

/* What the bare: scheme serves, by path: from memory, as Velmo serves its page. */
typedef struct {
  GBytes *body;
  const char *mime;
} Served;
static GHashTable *served;

static void add_served(const char *path, GBytes *body, const char *mime) {
  Served *file = g_new(Served, 1);
  *file = (Served){body, mime};
  g_hash_table_insert(served, (gpointer)path, file);
}

static void serve(WebKitURISchemeRequest *request, gpointer unused) {
  (void)unused;
  const Served *file = g_hash_table_lookup(served, webkit_uri_scheme_request_get_path(request));
  if (file == NULL) {
    GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not served");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GInputStream *stream = g_memory_input_stream_new_from_bytes(file->body);
  webkit_uri_scheme_request_finish(request, stream, (gint64)g_bytes_get_size(file->body), file->mime);
  g_object_unref(stream);
}

/* The contents of FILE, or NULL after saying why. */
static GBytes *file_bytes(const char *path) {
  GError *error = NULL;
  char *contents;
  gsize size;
  if (!g_file_get_contents(path, &contents, &size, &error)) {
    fprintf(stderr, "bare-window: %s\n", error->message);
    g_error_free(error);
    return NULL;
  }
  return g_bytes_new_take(contents, size);
}

/* GetVersion's answer, as JSON text. */
static const char version_answer[] = "\"1.0.0\"";

static void on_echo(WebKitUserContentManager *manager, JSCValue *message, WebKitScriptMessageReply *reply,
                    gpointer unused) {
  (void)manager, (void)unused;
  JSCValue *version = jsc_value_new_string(jsc_value_get_context(message), version_answer);
  webkit_script_message_reply_return_value(reply, version);
  g_object_unref(version);
}

/* A call on its way through --echo-threaded. */
typedef struct {
  WebKitScriptMessageReply *reply;
  JSCContext *context;
  char *method, *args, *answer;
} Call;

static GThreadPool *workers;

static gboolean send_answer(gpointer data) {
  Call *call = data;
  JSCValue *value = jsc_value_new_string(call->context, call->answer);
  webkit_script_message_reply_return_value(call->reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(call->reply);
  g_object_unref(call->context);
  g_free(call->method), g_free(call->args), g_free(call->answer);
  g_free(call);
  return G_SOURCE_REMOVE;
}

static void answer_on_worker(gpointer data, gpointer unused) {
  (void)unused;
  Call *call = data;
  call->answer = g_strdup(strcmp(call->method, "GetVersion") == 0 ? version_answer : "null");
  g_idle_add_full(G_PRIORITY_DEFAULT, send_answer, call, NULL);
}

static char *property_text(JSCValue *object, const char *name) {
  JSCValue *property = jsc_value_object_get_property(object, name);
  char *text = jsc_value_is_string(property) ? jsc_value_to_string(property) : g_strdup("");
  g_object_unref(property);
  return text;
}

static void on_echo_threaded(WebKitUserContentManager *manager, JSCValue *message, WebKitScriptMessageReply *reply,
                             gpointer unused) {
  (void)manager, (void)unused;
  Call *call = g_new0(Call, 1);
  call->reply = webkit_script_message_reply_ref(reply);
  call->context = g_object_ref(jsc_value_get_context(message));
  call->method = property_text(message, "method");
  call->args = property_text(message, "args");
  g_thread_pool_push(workers, call, NULL);
}

static void on_done(WebKitUserContentManager *manager, WebKitJavascriptResult *result, gpointer unused) {
  (void)manager, (void)unused;
  char *text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  printf("%s\n", text);
  fflush(stdout);
  g_free(text);
  gtk_main_quit();
}

/* The page of --react: the bundled script fills #root. */
static const char react_page[] =
    "<!doctype html><html style=\"background:#111\"><body style=\"margin:0\"><div id=\"root\"></div>"
    "<script type=\"module\" src=\"/look.js\"></script></body></html>";

/* A page of its own origin on the bare: scheme, served from memory like Velmo's. */
static void load_served(WebKitWebView *view) {
  WebKitWebContext *context = webkit_web_view_get_context(view);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");
  webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);
  webkit_web_view_load_uri(view, "bare://page/");
}

int main(int argc, char **argv) {
  /* --sandboxed may come before any mode. */
  const int sandboxed = argc > 1 && strcmp(argv[1], "--sandboxed") == 0;
  if (sandboxed) {
    webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    argc--, argv++;
  }
  const char *mode = argc > 1 ? argv[1] : "";
  const int threaded = strcmp(mode, "--echo-threaded") == 0;
  const int echo = threaded || strcmp(mode, "--echo") == 0;
  const int react = strcmp(mode, "--react") == 0;
  served = g_hash_table_new(g_str_hash, g_str_equal);
  if (react) {
    /* --react SCRIPT --wallpaper FILE */
    GBytes *script = argc > 4 && strcmp(argv[3], "--wallpaper") == 0 ? file_bytes(argv[2]) : NULL;
    GBytes *wallpaper = script ? file_bytes(argv[4]) : NULL;
    if (wallpaper == NULL) {
      fprintf(stderr, "bare-window: --react SCRIPT --wallpaper FILE\n");
      return 2;
    }
    add_served("/", g_bytes_new_static(react_page, strlen(react_page)), "text/html");
    add_served("/look.js", script, "text/javascript");
    add_served("/wallpaper.jpg", wallpaper, "image/jpeg");
  }
  const char *page = strcmp(mode, "--ticking") == 0   ? ticking_page
                     : strcmp(mode, "--rolling") == 0 ? rolling_page
                     : strcmp(mode, "--clock") == 0   ? clock_page
                                                      : static_page;
  char *with_wallpaper = NULL;
  if (!react && argc > 3 && strcmp(argv[2], "--wallpaper") == 0) {
    char *uri = g_filename_to_uri(argv[3], NULL, NULL);
    if (uri == NULL) {
      fprintf(stderr, "bare-window: %s is not an absolute path\n", argv[3]);
      return 2;
    }
    char *layer = g_strdup_printf(wallpaper_layer, uri);
    page = with_wallpaper = g_strconcat(layer, page, NULL);
    g_free(layer);
    g_free(uri);
  }
  gtk_init(NULL, NULL);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  /* Velmo's window colour: the theme's light background would otherwise
   * count as a painted frame before the page has drawn anything. */
  GtkCssProvider *css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "window { background-color: rgb(10, 10, 12); }", -1, NULL);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  WebKitWebView *view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  const GdkRGBA background = {10 / 255.0, 10 / 255.0, 12 / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &background);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  if (echo) {
    char *measuring_page = g_strdup_printf(echo_page, sort_and_report);
    add_served("/", g_bytes_new_take(measuring_page, strlen(measuring_page)), "text/html");
    WebKitUserContentManager *manager = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "echo", NULL);
    /* As many workers as Velmo's bridge keeps. */
    if (threaded) workers = g_thread_pool_new(answer_on_worker, NULL, CLAMP(g_get_num_processors(), 2, 4), TRUE, NULL);
    g_signal_connect(manager, "script-message-with-reply-received::echo",
                     threaded ? G_CALLBACK(on_echo_threaded) : G_CALLBACK(on_echo), NULL);
    webkit_user_content_manager_register_script_message_handler(manager, "done");
    g_signal_connect(manager, "script-message-received::done", G_CALLBACK(on_done), NULL);
  }
  if (g_hash_table_size(served) > 0) {
    load_served(view);
  } else {
    /* A file: base lets the page show the wallpaper file. */
    webkit_web_view_load_html(view, page, with_wallpaper ? "file:///" : NULL);
  }

  gtk_widget_show_all(window);
  gtk_main();
  g_free(with_wallpaper);
  return 0;
}
