#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The variables that name the user's languages; empty when unset.
struct LanguageEnvironment {
  std::string_view language;    // LANGUAGE: a colon list, most wanted first
  std::string_view lcAll;       // LC_ALL
  std::string_view lcMessages;  // LC_MESSAGES
  std::string_view lang;        // LANG
};

// This process's own.
LanguageEnvironment processLanguageEnvironment();

// The environment's languages as BCP 47 tags, most wanted first, for the
// web view's navigator.languages: each entry of LANGUAGE, then the locale
// that the first set of LC_ALL, LC_MESSAGES and LANG names. Codesets and
// modifiers go (ja_JP.UTF-8@x is ja-JP); C and POSIX name no language;
// malformed names and repeats are left out.
std::vector<std::string> preferredLanguageTags(const LanguageEnvironment& environment);

// Those of `tags` whose language the page speaks (pageLanguages; by the
// language alone, so pt-PT stays for the page to place), in their order.
// WebKit shows the page only the first of its preferred languages, so an
// environment of "eo:de" must reach the page as "de", not as "eo".
std::vector<std::string> languagesThePageSpeaks(std::vector<std::string> tags);

}  // namespace velmo
