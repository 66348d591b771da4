/*
 * Takes the extension from the path text alone, without opening the file, and compares it in any
 * letter case with a given extension or a fixed MIME table.
 */
#include "app/files/file_types.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace velmo {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // The unsigned char parameters matter: std::tolower is undefined for negative values other than
  // EOF, which plain char can yield for non-ASCII bytes.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::string_view fileExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Cutting to the last element keeps a dot in a folder name out: "/x.d/readme" has no extension,
  // while "a.tar.gz" gives ".gz".
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : last.substr(dot);
}

bool hasExtension(std::string_view path, std::string_view extension) {
  return equalIgnoringCase(fileExtension(path), extension);
}

const char* mimeTypeFor(std::string_view path) {
  static constexpr std::pair<std::string_view, const char*> kTypes[] = {
      {".html", "text/html"},    {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},      {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"}, {".png", "image/png"},         {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},   {".webp", "image/webp"},       {".gif", "image/gif"},
      {".ico", "image/x-icon"},  {".woff", "font/woff"},        {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},      {".wasm", "application/wasm"}, {".txt", "text/plain"},
  };
  const std::string_view extension = fileExtension(path);
  for (const auto& [known, type] : kTypes) {
    // An empty extension equals no entry, so such a path gets the fallback type.
    if (equalIgnoringCase(extension, known)) return type;
  }
  return "application/octet-stream";
}

}  // namespace velmo
