#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "app/port.hpp"

namespace velmo::gtk {

// "*.jpg" as "*.[jJ][pP][gG]": GTK 3's glob patterns match letter case
// exactly, and pictures from cameras are often named "IMG_0001.JPEG".
std::string caseInsensitiveGlob(std::string_view glob);

// A new (floating) GTK filter for `wanted`, matching its globs in any case.
GtkFileFilter* newFileFilter(const FileFilter& wanted);

}  // namespace velmo::gtk
