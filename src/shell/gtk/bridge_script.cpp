/*
 * Builds the JavaScript through which the page calls native methods. Each generated function
 * encodes its arguments as JSON text, posts them with the method name to the handler that
 * BridgeTransport registers, and parses the text that comes back.
 */
#include "shell/gtk/bridge_script.hpp"

#include <nlohmann/json.hpp>

#include "shell/gtk/bridge_transport.hpp"

namespace velmo::gtk {

std::string bridgeScript(const std::vector<std::string>& methodNames) {
  // Dumped as JSON, the name gains its quotes and escapes, so the script reads
  // messageHandlers["velmoBridge"]; the method names go in below as a JSON array in the same way.
  const std::string handler = nlohmann::json(BridgeTransport::kHandlerName).dump();
  return R"JS((() => {
  const handler = window.webkit.messageHandlers[)JS" +
         handler + R"JS(];
  // Every failure, even one before the message leaves, rejects with text.
  const call = async (method, args) => {
    let encoded;
    try {
      encoded = JSON.stringify(args);
    } catch (error) {
      throw "error parsing arguments: " + error.message;
    }
    let text;
    try {
      text = await handler.postMessage({ method, args: encoded });
    } catch (error) {
      throw typeof error === "string" ? error : String(error?.message ?? error);
    }
    try {
      return JSON.parse(text);
    } catch (error) {
      throw "the answer to " + method + " could not be read: " + error.message;
    }
  };
  const App = {};
  for (const name of )JS" +
         nlohmann::json(methodNames).dump() + R"JS() {
    App[name] = (...args) => call(name, args);
  }
  window.velmo = { App: Object.freeze(App) };
})();
)JS";
}

}  // namespace velmo::gtk
