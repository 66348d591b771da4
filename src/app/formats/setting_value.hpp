#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velmo {

// Settings are stored as JSON texts and handed to the page as they are,
// inside one answer that the page parses whole: a value the page could not
// parse would lose every setting. The deepest nesting a value may have.
constexpr int maxSettingDepth = 64;

// Whether `value` is a JSON text the page reads back as it was written: valid
// JSON (UTF-8, no lone surrogate escapes), no byte-order mark (JSON.parse
// refuses one where nlohmann skips it), nested at most maxSettingDepth deep.
// The error says what is wrong, for "the value of setting ... " texts.
std::expected<void, std::string> checkSettingValue(std::string_view value);

// checkSettingValue, and for a setting whose values Velmo knows (the
// language), one of those values.
std::expected<void, std::string> checkSetting(std::string_view key, std::string_view value);

}  // namespace velmo
