#pragma once

#include <string>
#include <string_view>

namespace velmo {

// From the last "." of the last path element to the end, dot included, as
// written; empty when that element has no ".".
std::string_view fileExtension(std::string_view path);

// Whether `path`'s extension is `extension` (lower case, dot included),
// whatever the letter case of the path.
bool hasExtension(std::string_view path, std::string_view extension);

// The MIME type a file is served and read as, by its extension in any letter
// case; "application/octet-stream" for an extension the table lacks.
const char* mimeTypeFor(std::string_view path);

}  // namespace velmo
