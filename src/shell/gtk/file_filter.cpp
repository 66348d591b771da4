/*
 * Turns a semicolon-separated pattern list into a GTK file filter whose globs ignore letter case.
 */
#include "shell/gtk/file_filter.hpp"

#include <glib.h>

#include <sstream>

namespace velmo::gtk {

std::string caseInsensitiveGlob(std::string_view glob) {
  std::string out;
  bool inBrackets = false;  // a class the pattern already has is kept as it is
  for (const char c : glob) {
    if (c == '[') inBrackets = true;
    if (c == ']') inBrackets = false;
    if (!inBrackets && g_ascii_isalpha(c)) {
      // Letters inside an existing class pass through: "*.x[ab]" becomes "*.[xX][ab]".
      out += {'[', g_ascii_tolower(c), g_ascii_toupper(c), ']'};
    } else {
      out += c;
    }
  }
  return out;
}

GtkFileFilter* newFileFilter(const FileFilter& wanted) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, wanted.displayName.c_str());
  std::istringstream globs(wanted.pattern);
  for (std::string glob; std::getline(globs, glob, ';');) {
    // "*.png;;*.jpg" yields an empty middle piece, which is skipped.
    if (!glob.empty()) gtk_file_filter_add_pattern(filter, caseInsensitiveGlob(glob).c_str());
  }
  return filter;
}

}  // namespace velmo::gtk
