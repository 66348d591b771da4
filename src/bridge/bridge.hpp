#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

class App;

// Maps a method name and the JSON array of its arguments to the JSON text of
// the result, or to the error text the page's promise is rejected with.
// Pure C++: knows nothing of the shell that carries the calls.
class Bridge {
 public:
  explicit Bridge(App& app);

  // Safe to call from many threads at once; never throws.
  std::expected<std::string, std::string> call(std::string_view method, std::string_view argsJson) const;

  // Names of every bound method, for the shell to publish to the page.
  static const std::vector<std::string>& methodNames();

  // Whether calls of `method` must run one at a time in arrival order: those
  // that drive the window or a dialog.
  static bool runsInOrder(std::string_view method);

 private:
  App& app_;
};

}  // namespace velmo
