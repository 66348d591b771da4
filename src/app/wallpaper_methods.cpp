#include <chrono>

#include "app/app.hpp"
#include "app/pictures/wallpaper_files.hpp"
#include "app/port.hpp"

namespace velmo {

std::expected<Wallpaper, std::string> App::ImportWallpaper() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());

  auto chosen = port->openFile({"Choose a background image", {{"Images", "*.jpg;*.jpeg;*.png;*.webp"}}});
  if (!chosen) return std::unexpected(chosen.error());
  if (chosen->empty()) return Wallpaper{};

  // Checked and read before anything is created, so a refused file leaves
  // nothing behind.
  auto bytes = readImage(*chosen);
  if (!bytes) return std::unexpected(bytes.error().text);
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  const std::string name = std::to_string(nanoseconds.count()) + fileExtension(*chosen);
  if (auto written = writeNewFile(mediaDir + "/" + name, *bytes); !written) {
    return std::unexpected(written.error());
  }
  return Wallpaper{name, dataURL(name, *bytes)};
}

std::expected<std::vector<Wallpaper>, std::string> App::ListWallpapers() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());

  auto names = sortedEntryNames(mediaDir);
  if (!names) return std::unexpected(names.error());
  std::vector<Wallpaper> wallpapers;
  for (std::string& name : *names) {
    // Folders, devices, FIFOs and unreadable files are left out quietly; the
    // others still reach the page. Only an oversized picture is worth a line.
    auto bytes = readImage(mediaDir + "/" + name);
    if (bytes) {
      std::string url = dataURL(name, *bytes);
      wallpapers.push_back({std::move(name), std::move(url)});
    } else if (bytes.error().problem == ReadProblem::tooLarge) {
      port->logError("wallpaper left out: " + bytes.error().text);
    }
  }
  return wallpapers;
}

}  // namespace velmo
