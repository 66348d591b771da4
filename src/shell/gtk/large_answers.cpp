#include "shell/gtk/large_answers.hpp"

#include <algorithm>

namespace velmo::gtk {

std::string LargeAnswers::keep(std::string json) {
  char* uuid = g_uuid_string_random();
  std::string name(uuid);
  g_free(uuid);
  // The bytes stay in the string they were built in; GBytes frees it.
  auto* owned = new std::string(std::move(json));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer text) { delete static_cast<std::string*>(text); }, owned);
  if (kept_.size() == kMaxKept) {
    g_bytes_unref(kept_.front().second);
    kept_.pop_front();
  }
  kept_.emplace_back(name, bytes);
  return name;
}

GBytes* LargeAnswers::take(std::string_view name) {
  const auto found = std::ranges::find(kept_, name, &std::pair<std::string, GBytes*>::first);
  if (found == kept_.end()) return nullptr;
  GBytes* bytes = found->second;
  kept_.erase(found);
  return bytes;
}

LargeAnswers& largeAnswers() {
  static LargeAnswers store;
  return store;
}

}  // namespace velmo::gtk
