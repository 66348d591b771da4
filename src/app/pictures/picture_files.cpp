/*
 * Decides by name alone what counts as a picture, and opens such files. The name is checked before
 * the file system is touched, and size and time come from the opened file's own information.
 */
#include "app/pictures/picture_files.hpp"

#include "app/files/file_types.hpp"

namespace velmo {

bool isPictureName(std::string_view name) {
  // The length 2 is explicit because the view would otherwise end at the NUL.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != name.npos) {
    return false;
  }
  for (std::string_view extension : {".jpg", ".jpeg", ".png", ".webp", ".gif"}) {
    if (hasExtension(name, extension)) return true;
  }
  return false;
}

std::expected<PictureFile, ReadError> openPicture(const std::string& dir, std::string_view name) {
  const std::string path = dir + "/" + std::string(name);
  if (!isPictureName(name)) {
    return std::unexpected(ReadError{ReadProblem::notRegularFile, path + " is not a picture"});
  }
  auto opened = openRegularFile(path, maxPictureBytes, Links::refuse);
  if (!opened) return std::unexpected(opened.error());
  const timespec& modified = opened->info.st_mtim;
  // Seconds are widened to 64 bits before multiplying.
  return PictureFile{std::move(opened->fd), opened->info.st_size,
                     std::int64_t{modified.tv_sec} * 1'000'000'000 + modified.tv_nsec};
}

}  // namespace velmo
