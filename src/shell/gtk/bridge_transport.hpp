#pragma once

#include <webkit2/webkit2.h>

#include "bridge/bridge.hpp"
#include "bridge/call_dispatcher.hpp"

namespace velmo::gtk {

// Carries the page's calls to the bridge and the answers back. Calls run off
// the main thread through a CallDispatcher, so they overlap and a slow one (an
// open dialog) holds up no other; answers are delivered on the main thread
// through the message's own reply, which leaves the page's user activation
// intact.
class BridgeTransport {
 public:
  BridgeTransport(const Bridge& bridge, WebKitWebView* view);
  ~BridgeTransport();  // waits for calls still running
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

  // Waits for every call still running; their answers are queued to the main
  // thread.
  void finishCalls();

  // Name of the script message handler the page posts its calls to.
  static constexpr const char* kHandlerName = "velmoBridge";

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            BridgeTransport* self);

  WebKitWebView* view_;
  CallDispatcher calls_;
  bool finished_ = false;  // main thread only
};

}  // namespace velmo::gtk
