/*
 * Looks texts up in one gettext domain and fills the "{}" slots of patterns.
 * useEnvironmentLocale() has to run before translated() can find a catalogue; until then the
 * English text comes back.
 */
#include "app/language/translation.hpp"

#include <libintl.h>

#include <clocale>
#include <filesystem>

namespace velmo {
namespace {

constexpr const char* kDomain = "velmo";

// The build writes its catalogues to locale/ beside the executables.
std::string catalogueDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path beside = self.parent_path() / "locale";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return VELMO_LOCALE_DIR;
}

}  // namespace

const char* translated(const char* english) { return ::dgettext(kDomain, english); }

std::string filledIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  auto next = values.begin();
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t slot = pattern.find("{}", at);
    // Surplus slots stay as written and surplus values are dropped.
    if (slot == std::string_view::npos || next == values.end()) {
      text += pattern.substr(at);
      break;
    }
    text += pattern.substr(at, slot - at);
    text += *next++;
    // The search moves on in the pattern, not in the result, so a value that itself holds "{}" is
    // left alone: "{}-{}" with "{}" and "b" gives "{}-b".
    at = slot + 2;
  }
  return text;
}

void useEnvironmentLocale() {
  std::setlocale(LC_ALL, "");
  ::bindtextdomain(kDomain, catalogueDirectory().c_str());
  ::bind_textdomain_codeset(kDomain, "UTF-8");
}

}  // namespace velmo
