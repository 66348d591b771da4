#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// The number of Unicode code points in `text`, or nullopt when it is not
// valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::size_t> codePointCount(std::string_view text);

// `text` with every byte that starts no valid sequence replaced by U+FFFD,
// as the JSON answers treat such bytes.
std::string withInvalidUtf8Replaced(std::string_view text);

}  // namespace velmo
