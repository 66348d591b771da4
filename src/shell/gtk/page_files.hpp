#pragma once

#include <glib.h>

#include <string_view>

namespace velmo::gtk {

// The built page's files, carried inside the executable. Returns a copy of
// the file's bytes, or nullptr when there is no file at that path. `path` is
// relative to the page's root, without a leading slash ("index.html",
// "assets/index-1a2b.js").
GBytes* findPageFile(std::string_view path);

}  // namespace velmo::gtk
