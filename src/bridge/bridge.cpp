#include "bridge/bridge.hpp"

#include "app/app.hpp"

namespace velmo {

Bridge::Bridge(App& app) : app_(app) {}

std::expected<std::string, std::string> Bridge::call(std::string_view method, std::string_view) const {
  return std::unexpected("unknown method: " + std::string(method));
}

const std::vector<std::string>& Bridge::methodNames() {
  static const std::vector<std::string> names;
  return names;
}

}  // namespace velmo
