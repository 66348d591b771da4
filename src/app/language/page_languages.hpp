#pragma once

#include <array>
#include <string_view>

namespace velmo {

// The setting that picks the page's language: a JSON text holding "system"
// (follow the environment, the default when the setting is absent) or one
// of the language tags below.
inline constexpr const char* languageKey = "language";
inline constexpr std::string_view followSystemLanguage = "system";
inline constexpr std::array<std::string_view, 7> pageLanguages{"en", "de", "fr", "es", "pt-BR", "it", "ja"};

}  // namespace velmo
