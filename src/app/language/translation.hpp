#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmo {

// Velmo's own texts (the command line's, the file dialogs', the panel's) in
// the user's language: the text the "velmo" gettext catalogue has for
// `english`, or `english` itself where it has none.
const char* translated(const char* english);

// Marks a text that a table holds for the catalogue; translated() shows it.
constexpr const char* translatable(const char* english) { return english; }

// `pattern` with each "{}" replaced by the next of `values`.
std::string filledIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// Takes the locale from the environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG) and binds the catalogue: the build tree's when the executable runs
// there, else the installed one. First thing in main, before any thread.
void useEnvironmentLocale();

}  // namespace velmo
