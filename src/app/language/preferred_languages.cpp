/*
 * Works out which languages the user prefers from the locale variables. processLanguageEnvironment
 * reads them, preferredLanguageTags turns them into tags without duplicates, and
 * languagesThePageSpeaks drops the tags whose language the page lacks. The order of the list is
 * the order of preference and is kept throughout.
 */
#include "app/language/preferred_languages.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ranges>

#include "app/language/page_languages.hpp"

namespace velmo {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string withCase(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) {
    // The two cases of an ASCII letter differ only in bit 0x20: 'D' is 0x44 and 'd' 0x64. The
    // letter test keeps the digits of a region such as 419 from being altered.
    if (isAsciiLetter(c)) c = static_cast<char>(upper ? (c & ~0x20) : (c | 0x20));
  }
  return out;
}

// language[_TERRITORY][.codeset][@modifier] to language[-TERRITORY].
std::optional<std::string> tagOf(std::string_view name) {
  // For example, "de_DE.UTF-8@euro" is cut to "de_DE" and comes out as "de-DE".
  name = name.substr(0, name.find_first_of(".@"));
  const std::size_t split = name.find_first_of("_-");
  const std::string_view language = name.substr(0, split);
  // Two or three letters: "C" and "POSIX" fall out here.
  if (language.size() < 2 || language.size() > 3 || !std::ranges::all_of(language, isAsciiLetter)) {
    return std::nullopt;
  }
  if (split == std::string_view::npos) return withCase(language, false);
  const std::string_view region = name.substr(split + 1);
  const bool letters = region.size() == 2 && std::ranges::all_of(region, isAsciiLetter);
  const bool digits = region.size() == 3 && std::ranges::all_of(region, isAsciiDigit);  // es_419
  // An unfamiliar region drops the whole name rather than just the region: "zh_Hans" gives
  // nothing.
  if (!letters && !digits) return std::nullopt;
  return withCase(language, false) + "-" + withCase(region, true);
}

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty variables look the same to the caller. The view points into the process
  // environment, so changing that variable later may invalidate it.
  return value != nullptr ? value : "";
}

std::string_view languageOf(std::string_view tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

LanguageEnvironment processLanguageEnvironment() {
  return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

std::vector<std::string> preferredLanguageTags(const LanguageEnvironment& environment) {
  std::vector<std::string_view> names;
  // Empty entries, as in "de::fr", are harmless: tagOf gives nothing for them.
  for (const auto entry : std::views::split(environment.language, ':')) {
    names.emplace_back(entry.begin(), entry.end());
  }
  for (const std::string_view locale : {environment.lcAll, environment.lcMessages, environment.lang}) {
    // Only the first non-empty one counts, LC_ALL before LC_MESSAGES before LANG, and it ranks
    // after the entries of LANGUAGE.
    if (locale.empty()) continue;
    names.push_back(locale);
    break;
  }
  std::vector<std::string> tags;
  for (const std::string_view name : names) {
    auto tag = tagOf(name);
    // The first occurrence keeps its place. "de" and "de-DE" are different tags, so both may stay.
    if (tag && std::ranges::find(tags, *tag) == tags.end()) tags.push_back(std::move(*tag));
  }
  return tags;
}

std::vector<std::string> languagesThePageSpeaks(std::vector<std::string> tags) {
  std::erase_if(tags, [](const std::string& tag) {
    return std::ranges::none_of(pageLanguages, [&](std::string_view spoken) {
      // Regions are ignored: "pt-PT" stays because the page has "pt-BR", while "nl" is removed.
      // The tags that stay are not rewritten.
      return languageOf(spoken) == languageOf(tag);
    });
  });
  return tags;
}

}  // namespace velmo
