#include "app/app.hpp"

namespace velmo {

std::expected<Wallpaper, std::string> App::ImportWallpaper() { return std::unexpected("not yet"); }
std::expected<std::vector<Wallpaper>, std::string> App::ListWallpapers() { return std::vector<Wallpaper>{}; }

}  // namespace velmo
