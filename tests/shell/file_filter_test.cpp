/*
 * Puts display names through GTK's own matcher to test the filters, and checks the rewritten glob
 * text directly.
 */
#include <gtest/gtest.h>

#include "shell/gtk/file_filter.hpp"

namespace velmo::gtk {
namespace {

bool accepts(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

TEST(FileFilter, ImageGlobsMatchAnyLetterCase) {
  // A new GtkFileFilter has a floating reference; sinking it makes the test the owner, so the
  // unref at the end releases it.
  GtkFileFilter* filter = g_object_ref_sink(newFileFilter({"Images", "*.jpg;*.jpeg;*.png;*.webp"}));
  EXPECT_STREQ(gtk_file_filter_get_name(filter), "Images");
  for (const char* name : {"Photo.JPG", "IMG_0001.JPEG", "shot.png", "Mixed.WebP", "a.jpg"}) {
    EXPECT_TRUE(accepts(filter, name)) << name;
  }
  // Globs must match the whole name: "PNG" lacks the dot, "photo.jpg.part" goes on after it.
  for (const char* name : {"notes.txt", "photo.jpg.part", "PNG", "image.gif"}) EXPECT_FALSE(accepts(filter, name)) << name;
  g_object_unref(filter);
}

TEST(FileFilter, CaseInsensitiveGlobKeepsWildcardsAndClasses) {
  EXPECT_EQ(caseInsensitiveGlob("*.jpg"), "*.[jJ][pP][gG]");
  EXPECT_EQ(caseInsensitiveGlob("IMG_?.[0-9]x"), "[iI][mM][gG]_?.[0-9][xX]");
}

}  // namespace
}  // namespace velmo::gtk
