#include <algorithm>
#include <chrono>

#include "app/app.hpp"
#include "app/files/file_types.hpp"
#include "app/language/translation.hpp"
#include "app/port.hpp"

// Imported pictures: copied into the media folder, listed by address and
// served to the page through the app scheme.
namespace velmo {
namespace {

// The largest screen in device pixels; nothing when none is known.
std::optional<PictureSize> largestScreen(ShellPort& port) {
  auto screens = port.screens();
  if (!screens || screens->empty()) return std::nullopt;
  PictureSize largest;
  for (const ScreenInfo& screen : *screens) {
    largest.width = std::max(largest.width, screen.width * screen.scale);
    largest.height = std::max(largest.height, screen.height * screen.scale);
  }
  return largest;
}

std::string etagOf(const PictureFile& picture, std::optional<PictureSize> scaled) {
  std::string tag = "\"" + std::to_string(picture.size) + "-" + std::to_string(picture.modifiedNs);
  if (scaled) tag += "-" + std::to_string(scaled->width) + "x" + std::to_string(scaled->height);
  return tag + "\"";
}

}  // namespace

std::expected<Wallpaper, std::string> App::ImportWallpaper() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());

  auto chosen = port->openFile(
      {translated("Choose a background image"), {{translated("Images"), "*.jpg;*.jpeg;*.png;*.webp"}}});
  if (!chosen) return std::unexpected(chosen.error());
  if (chosen->empty()) return Wallpaper{};

  // Checked and read before anything is created, so a refused file leaves
  // nothing behind.
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  const std::string name = std::to_string(nanoseconds.count()) + std::string(fileExtension(*chosen));
  if (!isPictureName(name)) return std::unexpected(*chosen + " is not a JPEG, PNG, WebP or GIF picture");
  auto bytes = readRegularFile(*chosen, maxPictureBytes);
  if (!bytes) return std::unexpected(bytes.error().text);
  if (auto written = writeNewFile(mediaDir + "/" + name, *bytes); !written) {
    return std::unexpected(written.error());
  }
  return Wallpaper{name, pictureAddress(name)};
}

std::expected<std::vector<Wallpaper>, std::string> App::ListWallpapers() {
  auto pass = admit();
  if (!pass) return std::unexpected(pass.error());

  auto names = sortedEntryNames(mediaDir);
  if (!names) return std::unexpected(names.error());
  std::vector<Wallpaper> wallpapers;
  for (std::string& name : *names) {
    // Exactly what servePicture() serves. Other files, folders, links,
    // FIFOs and unreadable files are left out quietly; only an oversized
    // picture is worth a line.
    if (auto picture = openPicture(mediaDir, name)) {
      std::string address = pictureAddress(name);
      wallpapers.push_back({std::move(name), std::move(address)});
    } else if (picture.error().problem == ReadProblem::tooLarge) {
      port->logError("wallpaper left out: " + picture.error().text);
    }
  }
  return wallpapers;
}

PictureAnswer App::servePicture(std::string_view address, std::string_view ifNoneMatch) {
  if (!admit()) return {};
  const std::optional<PictureRequest> request = parsePictureRequest(address);
  if (!request) return {};
  auto picture = openPicture(mediaDir, request->name);
  if (!picture) return {};
  PictureAnswer answer = pictureInForm(*request, std::move(*picture));
  if (answer.status == 200 && answer.etag == ifNoneMatch) {
    answer.status = 304;
    answer.body = FileDescriptor();
    answer.length = 0;
  }
  return answer;
}

PictureAnswer App::pictureInForm(const PictureRequest& request, PictureFile picture) {
  const std::string path = mediaDir + "/" + request.name;
  const bool thumbnail = request.form == PictureForm::thumbnail;
  const auto original = [&] {
    PictureAnswer answer{200, std::move(picture.fd), picture.size, mimeTypeFor(request.name), ""};
    answer.etag = etagOf(picture, std::nullopt);
    return answer;
  };
  const std::optional<PictureCache>& cache = thumbnail ? thumbnails : screenSizedPictures;
  const std::optional<PictureSize> screen = thumbnail ? std::nullopt : largestScreen(*port);
  // Without a screen size or a cache folder there is nothing better than
  // the picture itself.
  if (!cache || (!thumbnail && !screen)) return thumbnail ? PictureAnswer{} : original();

  auto size = port->pictureSize(path);
  if (!size) {
    reportPictureOnce(request.name, size.error());
    // The page shows a placeholder tile for a thumbnail it cannot have; a
    // background it may still draw in part, as it would a broken photo.
    return thumbnail ? PictureAnswer{} : original();
  }
  const PictureSize shown = thumbnail ? thumbnailSize(*size) : sizeToCover(*size, *screen);
  if (!thumbnail && shown == *size) return original();

  auto copy = cache->open(request.name, picture, shown, [&](const std::string& to) {
    return port->writeScaledPicture(path, to, shown);
  });
  if (!copy) {
    reportPictureOnce(request.name, copy.error());
    return thumbnail ? PictureAnswer{} : original();
  }
  return {200, std::move(copy->fd), copy->info.st_size, "image/jpeg", etagOf(picture, shown)};
}

void App::reportPictureOnce(const std::string& name, const std::string& problem) {
  std::scoped_lock guard(reportedLock);
  if (reportedPictures.insert(name).second) port->logError("picture " + name + " could not be shown: " + problem);
}

}  // namespace velmo
