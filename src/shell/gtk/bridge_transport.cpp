#include "shell/gtk/bridge_transport.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "shell/gtk/app_scheme.hpp"
#include "shell/gtk/main_thread.hpp"

namespace velmo::gtk {

struct BridgeTransport::Call {
  std::string method;
  std::string argsJson;
  WebKitScriptMessageReply* reply;  // owned; answered and released on the main thread
  JSCContext* context;              // owned; the reply value is built in the sender's context
};

namespace {

std::string propertyText(JSCValue* object, const char* name) {
  JSCValue* property = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(property)) {
    char* raw = jsc_value_to_string(property);
    text = raw;
    g_free(raw);
  }
  g_object_unref(property);
  return text;
}

// The page's side unwraps {"ok": result} or {"error": text}; the rejection
// must be the plain text, which a reply error message would turn into an
// Error object.
std::string encodeAnswer(const std::expected<std::string, std::string>& answer) {
  if (answer) return "{\"ok\":" + *answer + "}";
  return nlohmann::json{{"error", answer.error()}}.dump(-1, ' ', false,
                                                        nlohmann::json::error_handler_t::replace);
}

}  // namespace

BridgeTransport::BridgeTransport(const Bridge& bridge, WebKitWebView* view)
    : bridge_(bridge),
      view_(view),
      // Unlimited threads: every call gets one, idle ones are reused.
      workers_(g_thread_pool_new(&BridgeTransport::runCall, this, -1, FALSE, nullptr)) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view_);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
  g_signal_connect(manager, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                   G_CALLBACK(&BridgeTransport::onMessage), this);
}

BridgeTransport::~BridgeTransport() {
  finishCalls();
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view_);
  g_signal_handlers_disconnect_by_data(manager, this);
}

void BridgeTransport::finishCalls() {
  if (workers_ == nullptr) return;
  g_thread_pool_free(std::exchange(workers_, nullptr), FALSE, TRUE);
}

gboolean BridgeTransport::onMessage(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, BridgeTransport* self) {
  // The message does not say which frame sent it: navigation is confined to
  // the app's origin, and this check refuses anything the view shows besides.
  if (!isAppUri(webkit_web_view_get_uri(self->view_))) {
    webkit_script_message_reply_return_error_message(reply, "the bridge is not available to this page");
    return TRUE;
  }
  if (self->workers_ == nullptr) {
    webkit_script_message_reply_return_error_message(reply, "the application is shutting down");
    return TRUE;
  }
  auto* call = new Call{propertyText(message, "method"), propertyText(message, "args"),
                        webkit_script_message_reply_ref(reply),
                        JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
  g_thread_pool_push(self->workers_, call, nullptr);
  return TRUE;
}

void BridgeTransport::runCall(gpointer data, gpointer selfData) {
  auto* call = static_cast<Call*>(data);
  auto* self = static_cast<BridgeTransport*>(selfData);
  std::string answer = encodeAnswer(self->bridge_.call(call->method, call->argsJson));
  postToMainThread([call, answer = std::move(answer)] {
    JSCValue* value = jsc_value_new_string(call->context, answer.c_str());
    webkit_script_message_reply_return_value(call->reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(call->reply);
    g_object_unref(call->context);
    delete call;
  });
}

}  // namespace velmo::gtk
