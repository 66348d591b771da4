#include "shell/gtk/app_scheme.hpp"

#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/files/file_types.hpp"
#include "shell/gtk/page_files.hpp"

namespace velmo::gtk {
namespace {

// Only the app's own files run; pictures come from its own origin (imported
// ones by their address) and from data: URLs, which the shader library
// makes its noise texture from; inline styles are allowed because the
// animation and toast libraries set them.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; "
    "worker-src 'self' blob:; object-src 'none'; base-uri 'self'; form-action 'none'; "
    "frame-ancestors 'none'";

struct Answer {
  int status = 404;
  GInputStream* body = nullptr;  // owned; nullptr: no body
  gint64 length = 0;
  const char* mimeType = "text/plain";
  std::string etag;
};

// Finishes `request` with `answer`, whose body it takes.
void respond(WebKitURISchemeRequest* request, const Answer& answer) {
  GInputStream* body = answer.body != nullptr ? answer.body : g_memory_input_stream_new();
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(body, answer.length);
  webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, answer.mimeType);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  soup_message_headers_append(headers, "Content-Type", answer.mimeType);
  if (!answer.etag.empty()) {
    // Asked again each time it is shown, and answered "not modified".
    soup_message_headers_append(headers, "ETag", answer.etag.c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(body);
}

void serveFromPage(WebKitURISchemeRequest* request, std::string_view path) {
  // The router's paths ("/", "/stats", "/settings") have no extension: they
  // all load the page, which then picks the screen.
  const std::string file = fileExtension(path).empty() ? "index.html" : std::string(path);
  GBytes* bytes = findPageFile(file);
  if (bytes == nullptr) {
    respond(request, {});
    return;
  }
  respond(request, {200, g_memory_input_stream_new_from_bytes(bytes), static_cast<gint64>(g_bytes_get_size(bytes)),
                    mimeTypeFor(file), ""});
  g_bytes_unref(bytes);
}

// A picture request on its way through a worker thread.
struct PictureJob {
  App* app;
  std::string address;  // after kPictureAddressPrefix
  std::string ifNoneMatch;
  PictureAnswer answer;
};

void findPicture(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<PictureJob*>(data);
  job->answer = job->app->servePicture(job->address, job->ifNoneMatch);
  g_task_return_boolean(task, TRUE);
}

void answerPicture(GObject*, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<WebKitURISchemeRequest*>(data);
  PictureAnswer& found = static_cast<PictureJob*>(g_task_get_task_data(G_TASK(result)))->answer;
  Answer answer{found.status, nullptr, found.length, "text/plain", found.etag};
  if (found.status == 200) {
    // Read in chunks on GIO's worker threads, as WebKit asks for them.
    answer.body = g_unix_input_stream_new(found.body.release(), TRUE);
    answer.mimeType = found.mimeType.c_str();
  }
  respond(request, answer);
  g_object_unref(request);
}

// Opening, checking and perhaps scaling a picture takes file-system calls
// and decoding: a worker does it, and the answer is sent from here.
void serveFromPictures(WebKitURISchemeRequest* request, std::string_view address, App& app) {
  auto job = std::make_unique<PictureJob>();
  job->app = &app;
  job->address = address;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    if (const char* tag = soup_message_headers_get_one(headers, "If-None-Match")) job->ifNoneMatch = tag;
  }
  GTask* task = g_task_new(nullptr, nullptr, answerPicture, g_object_ref(request));
  g_task_set_task_data(task, job.release(), [](gpointer data) { delete static_cast<PictureJob*>(data); });
  g_task_run_in_thread(task, findPicture);
  g_object_unref(task);
}

void serve(WebKitURISchemeRequest* request, gpointer app) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!isAppUri(uri)) {
    respond(request, {});
    return;
  }
  if (const std::string_view address(uri); address.starts_with(kPictureAddressPrefix)) {
    serveFromPictures(request, address.substr(kPictureAddressPrefix.size()), *static_cast<App*>(app));
    return;
  }
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  while (path.starts_with('/')) path.remove_prefix(1);
  serveFromPage(request, path);
}

}  // namespace

bool isAppUri(const char* uri) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  const std::string_view origin(kAppOrigin);
  return text.starts_with(origin) && (text.size() == origin.size() || text[origin.size()] == '/');
}

void registerAppScheme(WebKitWebContext* context, App& app) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // A secure origin keeps local storage, fullscreen and module scripts working
  // as they do on https.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve, &app, nullptr);
}

}  // namespace velmo::gtk
