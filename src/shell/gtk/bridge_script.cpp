#include "shell/gtk/bridge_script.hpp"

#include <nlohmann/json.hpp>

#include "shell/gtk/bridge_transport.hpp"

namespace velmo::gtk {

std::string bridgeScript(const std::vector<std::string>& methodNames) {
  const std::string handler = nlohmann::json(BridgeTransport::kHandlerName).dump();
  return R"JS((() => {
  const handler = window.webkit.messageHandlers[)JS" +
         handler + R"JS(];
  const call = (method, args) =>
    handler.postMessage({ method, args: JSON.stringify(args) }).then((text) => {
      const answer = JSON.parse(text);
      if ("error" in answer) throw answer.error;
      return answer.ok;
    });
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
