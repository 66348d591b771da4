/*
 * Imports a picture into the media folder and lists the pictures there, each as a name with a data
 * URL. Both methods ask admit() first. An import copies the chosen file, then builds the URL from
 * the copy.
 */
#include <chrono>

#include "app/app.hpp"
#include "app/wallpaper_files.hpp"
#include "shell/port.hpp"

namespace velmo {

std::expected<Wallpaper, std::string> App::ImportWallpaper() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());

  auto chosen = ctx->openFile({"Choose a background image", {{"Images", "*.jpg;*.jpeg;*.png;*.webp"}}});
  if (!chosen) return std::unexpected(chosen.error());
  if (chosen->empty()) return Wallpaper{};

  // The time becomes the name and the extension is kept, as in "1700000000000000000.png". With
  // equal digit counts, the byte order of sortedEntryNames() is also the order of these times.
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  const std::string name = std::to_string(nanoseconds.count()) + fileExtension(*chosen);
  const std::string dest = mediaDir + "/" + name;
  if (auto copied = copyFile(*chosen, dest); !copied) return std::unexpected(copied.error());
  auto url = dataURL(dest);
  if (!url) return std::unexpected(url.error());
  return Wallpaper{name, std::move(*url)};
}

std::expected<std::vector<Wallpaper>, std::string> App::ListWallpapers() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());

  auto names = sortedEntryNames(mediaDir);
  if (!names) return std::unexpected(names.error());
  std::vector<Wallpaper> wallpapers;
  for (std::string& name : *names) {
    const std::string path = mediaDir + "/" + name;
    // Folders are passed over before any attempt to read them as pictures.
    if (isDirectory(path)) continue;
    // An unreadable file is left out; the others still reach the page.
    if (auto url = dataURL(path)) wallpapers.push_back({std::move(name), std::move(*url)});
  }
  return wallpapers;
}

}  // namespace velmo
