#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/base64.hpp"
#include "app/wallpaper_files.hpp"
#include "app_fixture.hpp"
#include "printers.hpp"

namespace velmo {
namespace {

using testing::StartedApp;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

TEST(WallpaperFiles, Base64MatchesTheStandardVectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string_view("\xff\xfe\x00", 3), "//4A"},
  };
  for (auto [bytes, encoded] : cases) EXPECT_EQ(base64Encode(bytes), encoded) << bytes;
}

TEST(WallpaperFiles, ExtensionAndMimeType) {
  const struct {
    std::string_view path, extension, mime;
  } cases[] = {
      {"/photos/Photo.JPG", ".JPG", "image/jpeg"}, {"shot.PNG", ".PNG", "image/png"},
      {"anim.gif", ".gif", "image/gif"},           {"x.tar.webp", ".webp", "image/webp"},
      {"/a.folder/plain", "", "image/jpeg"},       {".hidden", ".hidden", "image/jpeg"},
      {"picture.jpeg", ".jpeg", "image/jpeg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(mimeTypeFor(fileExtension(c.path)), c.mime) << c.path;
  }
}

class Wallpapers : public StartedApp {};

TEST_F(Wallpapers, ImportCopiesTheChosenFileUnderATimeNameKeepingTheExtensionCase) {
  const std::string source = home.path("Photo.JPG");
  writeFile(source, "not really a jpeg");
  port.dialogAnswer = source;

  auto first = app.ImportWallpaper();
  auto second = app.ImportWallpaper();
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();

  ASSERT_EQ(port.requests.size(), 2u);
  EXPECT_EQ(port.requests[0].title, "Choose a background image");
  ASSERT_EQ(port.requests[0].filters.size(), 1u);
  EXPECT_EQ(port.requests[0].filters[0].displayName, "Images");
  EXPECT_EQ(port.requests[0].filters[0].pattern, "*.jpg;*.jpeg;*.png;*.webp");

  EXPECT_TRUE(std::regex_match(first->Name, std::regex(R"(\d{19}\.JPG)"))) << first->Name;
  EXPECT_NE(first->Name, second->Name);
  EXPECT_EQ(first->URL, "data:image/jpeg;base64," + base64Encode("not really a jpeg"));
  EXPECT_EQ(readAll(mediaDir() + "/" + first->Name), "not really a jpeg");
  EXPECT_EQ(readAll(source), "not really a jpeg");
}

TEST_F(Wallpapers, CancelledOrFailedDialogCreatesNothing) {
  auto cancelled = app.ImportWallpaper();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, Wallpaper{});

  port.dialogAnswer = std::unexpected("the dialog could not be shown");
  EXPECT_EQ(app.ImportWallpaper().error(), "the dialog could not be shown");

  port.dialogAnswer = home.path("gone.png");
  EXPECT_EQ(app.ImportWallpaper().error(), "open " + home.path("gone.png") + ": No such file or directory");
  EXPECT_TRUE(filesIn(mediaDir()).empty());
}

TEST_F(Wallpapers, ACopyThatFailsMidwayLeavesNoPartialFile) {
  // A folder opens for reading but fails on the first read, after the
  // destination file has been created.
  std::filesystem::create_directory(home.path("folder.png"));
  port.dialogAnswer = home.path("folder.png");
  auto imported = app.ImportWallpaper();
  ASSERT_FALSE(imported);
  EXPECT_EQ(imported.error(), "read " + home.path("folder.png") + ": Is a directory");
  EXPECT_TRUE(filesIn(mediaDir()).empty());
  EXPECT_TRUE(app.ListWallpapers().value().empty());
}

TEST_F(Wallpapers, ListServesEveryReadableFileInByteOrder) {
  writeFile(mediaDir() + "/b.webp", "W");
  writeFile(mediaDir() + "/B.PNG", "P");
  writeFile(mediaDir() + "/anim.gif", "GIF89a");
  writeFile(mediaDir() + "/.hidden", "h");
  writeFile(mediaDir() + "/empty", "");
  std::filesystem::create_directory(mediaDir() + "/folder");
  writeFile(mediaDir() + "/locked.png", "secret");
  std::filesystem::permissions(mediaDir() + "/locked.png", std::filesystem::perms::none);
  std::filesystem::create_symlink(home.path("nowhere.png"), mediaDir() + "/dangling.png");
  const bool rootReadsAnything = ::geteuid() == 0;

  std::vector<Wallpaper> expected = {
      {".hidden", "data:image/jpeg;base64,aA=="},
      {"B.PNG", "data:image/png;base64,UA=="},
      {"anim.gif", "data:image/gif;base64,R0lGODlh"},
      {"b.webp", "data:image/webp;base64,Vw=="},
      {"empty", "data:image/jpeg;base64,"},
  };
  if (rootReadsAnything) expected.push_back({"locked.png", "data:image/png;base64,c2VjcmV0"});
  EXPECT_EQ(app.ListWallpapers().value(), expected);
}

TEST_F(Wallpapers, ListFailsOnlyWhenTheFolderCannotBeRead) {
  EXPECT_TRUE(app.ListWallpapers().value().empty());
  std::filesystem::remove(mediaDir());
  EXPECT_EQ(app.ListWallpapers().error(), "open " + mediaDir() + ": No such file or directory");
}

}  // namespace
}  // namespace velmo
