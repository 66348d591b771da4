#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// From the last "." of the last path element to the end, dot included;
// empty when that element has no ".".
std::string fileExtension(std::string_view path);

// The image MIME type for an extension, whatever its letter case.
std::string mimeTypeFor(std::string_view extension);

// "data:<mime>;base64,<bytes>" for the file at path.
std::expected<std::string, std::string> dataURL(const std::string& path);

// Copies src to dst (created 0666 before the umask, emptied if present).
// A copy that fails midway removes dst, so no truncated image is left to list.
std::expected<void, std::string> copyFile(const std::string& src, const std::string& dst);

// Entry names of a directory in ascending byte order, "." and ".." left out.
std::expected<std::vector<std::string>, std::string> sortedEntryNames(const std::string& dir);

bool isDirectory(const std::string& path);

}  // namespace velmo
