#include "app/pictures/picture_cache.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "app/files/data_dir.hpp"

namespace velmo {
namespace {

constexpr unsigned folderMode = 0755;

// Any name may stand in the media folder; its hash makes a file name of
// fixed length and safe characters. (FNV-1a: stable across builds, which
// std::hash need not be.)
std::string nameKey(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : name) hash = (hash ^ c) * 1099511628211ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void removeOtherCopies(const std::string& folder, const std::string& prefix, const std::string& kept) {
  auto names = sortedEntryNames(folder);
  if (!names) return;
  for (const std::string& name : *names) {
    if (name.starts_with(prefix) && name != kept) ::unlink((folder + "/" + name).c_str());
  }
}

}  // namespace

PictureCache::PictureCache(std::string folder) : folder(std::move(folder)) {}

std::expected<OpenedFile, std::string> PictureCache::open(std::string_view name, const PictureFile& picture,
                                                          PictureSize size, const Make& make) const {
  const std::string prefix = nameKey(name) + "-";
  const std::string file = prefix + std::to_string(picture.size) + "-" + std::to_string(picture.modifiedNs) + "-" +
                           std::to_string(size.width) + "x" + std::to_string(size.height) + ".jpg";
  const std::string path = folder + "/" + file;
  // A copy is never larger than its picture could be.
  if (auto opened = openRegularFile(path, maxPictureBytes, Links::refuse)) return std::move(*opened);
  if (auto made = makeDirectories(folder, folderMode); !made) return std::unexpected(made.error());
  if (auto made = replaceFileThrough(path, uniqueSiblingName(path), make); !made) {
    return std::unexpected(made.error());
  }
  removeOtherCopies(folder, prefix, file);
  auto made = openRegularFile(path, maxPictureBytes, Links::refuse);
  if (!made) return std::unexpected(std::move(made.error().text));
  return std::move(*made);
}

}  // namespace velmo
