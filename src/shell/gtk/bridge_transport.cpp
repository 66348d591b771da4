#include "shell/gtk/bridge_transport.hpp"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "shell/gtk/app_scheme.hpp"
#include "shell/gtk/main_thread.hpp"

namespace velmo::gtk {

namespace {

// Enough to overlap a slow call with quick ones; the store serialises its
// own work, so more threads would only wait.
unsigned poolThreads() { return std::clamp(std::thread::hardware_concurrency(), 2U, 4U); }

// A call's way back to the page, answered and released on the main thread.
struct Reply {
  WebKitScriptMessageReply* reply;  // owned
  JSCContext* context;              // owned; the reply value is built in the sender's context

  // A result goes as its JSON text, unwrapped.
  void send(const std::expected<std::string, std::string>& answer) const {
    if (answer) {
      JSCValue* value = jsc_value_new_string(context, answer->c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      // The page's script turns the Error this makes back into plain text.
      char* text = g_utf8_make_valid(answer.error().c_str(), -1);
      webkit_script_message_reply_return_error_message(reply, text);
      g_free(text);
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
};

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

}  // namespace

BridgeTransport::BridgeTransport(const Bridge& bridge, WebKitWebView* view)
    : view_(view), calls_(bridge, poolThreads()) {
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
  finished_ = true;
  calls_.finish();
}

gboolean BridgeTransport::onMessage(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, BridgeTransport* self) {
  // The message does not say which frame sent it: navigation is confined to
  // the app's origin, and this check refuses anything the view shows besides.
  if (!isAppUri(webkit_web_view_get_uri(self->view_))) {
    webkit_script_message_reply_return_error_message(reply, "the bridge is not available to this page");
    return TRUE;
  }
  if (self->finished_) {
    webkit_script_message_reply_return_error_message(reply, "the application is shutting down");
    return TRUE;
  }
  const Reply back{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
  self->calls_.submit(propertyText(message, "method"), propertyText(message, "args"),
                      [back](CallDispatcher::Answer answer) {
                        postToMainThread([back, answer = std::move(answer)] { back.send(answer); });
                      });
  return TRUE;
}

}  // namespace velmo::gtk
