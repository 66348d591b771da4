#include "shell/gtk/app_scheme.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/gtk/answer_stream.hpp"
#include "shell/gtk/large_answers.hpp"
#include "shell/gtk/page_files.hpp"

namespace velmo::gtk {
namespace {

// Only the app's own files run; inline styles are allowed because the
// animation and toast libraries set them; data: images carry the imported
// wallpapers.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; "
    "worker-src 'self' blob:; object-src 'none'; base-uri 'self'; form-action 'none'; "
    "frame-ancestors 'none'";

std::string_view extensionOf(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

const char* mimeTypeFor(std::string_view path) {
  std::string extension(extensionOf(path));
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::pair<std::string_view, const char*> kTypes[] = {
      {".html", "text/html"},    {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},      {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"}, {".png", "image/png"},         {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},   {".webp", "image/webp"},       {".gif", "image/gif"},
      {".ico", "image/x-icon"},  {".woff", "font/woff"},        {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},      {".wasm", "application/wasm"}, {".txt", "text/plain"},
  };
  for (const auto& [ext, type] : kTypes) {
    if (extension == ext) return type;
  }
  return "application/octet-stream";
}

// Answers with `size` bytes from `stream`, which it takes.
void respond(WebKitURISchemeRequest* request, int status, GInputStream* stream, std::size_t size,
             const char* mimeType) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, mimeType);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  soup_message_headers_append(headers, "Content-Type", mimeType);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void respond(WebKitURISchemeRequest* request, int status, GBytes* body, const char* mimeType) {
  respond(request, status, g_memory_input_stream_new_from_bytes(body), g_bytes_get_size(body), mimeType);
}

void respondNotFound(WebKitURISchemeRequest* request) {
  static constexpr char kText[] = "Not Found";
  GBytes* body = g_bytes_new_static(kText, sizeof kText - 1);
  respond(request, 404, body, "text/plain");
  g_bytes_unref(body);
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  if (!isAppUri(webkit_uri_scheme_request_get_uri(request))) {
    respondNotFound(request);
    return;
  }
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  while (path.starts_with('/')) path.remove_prefix(1);
  if (path.starts_with(LargeAnswers::kPathPrefix)) {
    std::optional<std::string> answer =
        largeAnswers().take(path.substr(std::strlen(LargeAnswers::kPathPrefix)));
    if (!answer) {
      respondNotFound(request);
      return;
    }
    const std::size_t size = answer->size();
    respond(request, 200, newAnswerStream(std::move(*answer)), size, "application/json");
    return;
  }
  // The router's paths ("/", "/stats", "/settings") have no extension: they
  // all load the page, which then picks the screen.
  const std::string file = extensionOf(path).empty() ? "index.html" : std::string(path);
  GBytes* body = findPageFile(file);
  if (body == nullptr) {
    respondNotFound(request);
    return;
  }
  respond(request, 200, body, mimeTypeFor(file));
  g_bytes_unref(body);
}

}  // namespace

bool isAppUri(const char* uri) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  const std::string_view origin(kAppOrigin);
  return text.starts_with(origin) && (text.size() == origin.size() || text[origin.size()] == '/');
}

void registerAppScheme(WebKitWebContext* context) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // A secure origin keeps local storage, fullscreen and module scripts working
  // as they do on https.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve, nullptr, nullptr);
}

}  // namespace velmo::gtk
