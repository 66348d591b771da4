/*
 * Changes an environment variable for a scope, then restores its earlier value, or its absence if
 * it was unset.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velmo::testing {

// Sets (or, with nullopt, removes) an environment variable until destroyed.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
    // Copied before apply runs, because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) previous = old;
    apply(value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { apply(previous); }

 private:
  void apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  // Only the pointer is kept, so the name must outlive this object.
  const char* name;
  std::optional<std::string> previous;
};

}  // namespace velmo::testing
