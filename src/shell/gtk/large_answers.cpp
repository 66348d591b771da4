/*
 * Holds finished answers in a queue, oldest first, until each is taken once by its random name.
 */
#include "shell/gtk/large_answers.hpp"

#include <glib.h>

#include <algorithm>

namespace velmo::gtk {

std::string LargeAnswers::keep(std::string json) {
  char* uuid = g_uuid_string_random();
  std::string name(uuid);
  g_free(uuid);
  // With eight answers waiting, a ninth drops the oldest, and take() then finds nothing under that
  // name.
  if (kept_.size() == kMaxKept) kept_.pop_front();
  kept_.emplace_back(name, std::move(json));
  return name;
}

std::optional<std::string> LargeAnswers::take(std::string_view name) {
  const auto found = std::ranges::find(kept_, name, &std::pair<std::string, std::string>::first);
  if (found == kept_.end()) return std::nullopt;
  std::string answer = std::move(found->second);
  kept_.erase(found);
  return answer;
}

LargeAnswers& largeAnswers() {
  static LargeAnswers store;
  return store;
}

}  // namespace velmo::gtk
