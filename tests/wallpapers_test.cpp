#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <regex>

#include "app/formats/base64.hpp"
#include "app/pictures/wallpaper_files.hpp"
#include "app_fixture.hpp"
#include "file_bytes.hpp"
#include "printers.hpp"

namespace velmo {
namespace {

using testing::readAll;
using testing::StartedApp;
using testing::writeFile;

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

TEST(WallpaperFiles, Base64MatchesTheStandardVectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string_view("\xff\xfe\x00", 3), "//4A"},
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

// Runs `call` on a thread of its own and waits at most ten seconds for it. A
// call stuck opening a FIFO is set free by opening the FIFO's other end, so
// a regression fails the test instead of hanging it.
template <class Call>
auto boundedCall(Call call, const std::vector<std::string>& fifos) {
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "the call blocked";
    for (const std::string& fifo : fifos) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  }
  return result.get();
}

TEST_F(Wallpapers, OnlyRegularFilesUpTo50MiBAreListedOrImported) {
  const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
  const auto deviceLink = [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); };
  const auto folder = [](const std::string& path) { std::filesystem::create_directory(path); };
  const auto sparse = [](std::uintmax_t bytes) {
    return [bytes](const std::string& path) {
      writeFile(path, "");
      std::filesystem::resize_file(path, bytes);
    };
  };
  const auto picture = [](const std::string& path) { writeFile(path, "pixels"); };
  const auto danglingLink = [](const std::string& path) {
    std::filesystem::create_symlink("/nowhere/x.png", path);
  };
  constexpr std::uintmax_t mebibyte = 1024 * 1024;

  const struct {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string importError;  // with the path in front; empty: imported
  } cases[] = {
      {"a-fifo.jpg", fifo, " is not a regular file"},
      {"b-device.png", deviceLink, " is not a regular file"},
      {"c-folder.jpg", folder, " is not a regular file"},
      {"d-huge.jpg", sparse(51 * mebibyte), " is larger than 50 MiB (53477376 bytes)"},
      {"e-largest.jpg", sparse(50 * mebibyte), ""},
      {"f-Photo.JPG", picture, ""},
      {"g-gone.png", danglingLink, ": No such file or directory"},
  };
  std::filesystem::create_directory(home.path("sources"));
  std::vector<std::string> fifos;
  for (const auto& c : cases) {
    for (const std::string& path : {mediaDir() + "/" + c.name, home.path("sources/" + c.name)}) {
      c.make(path);
      if (std::filesystem::is_fifo(path)) fifos.push_back(path);
    }
  }

  auto listed = boundedCall([&] { return app.ListWallpapers(); }, fifos);
  ASSERT_TRUE(listed) << listed.error();
  std::vector<std::string> names;
  for (const Wallpaper& wallpaper : *listed) names.push_back(wallpaper.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"e-largest.jpg", "f-Photo.JPG"}));
  EXPECT_EQ(listed->back().URL, "data:image/jpeg;base64," + base64Encode("pixels"));
  // The largest is read and encoded into buffers of megabytes, whole.
  EXPECT_TRUE(listed->front().URL ==
              "data:image/jpeg;base64," + base64Encode(std::string(50 * mebibyte, '\0')));
  EXPECT_EQ(port.logged, (std::vector<std::string>{"wallpaper left out: " + mediaDir() +
                                                   "/d-huge.jpg is larger than 50 MiB (53477376 bytes)"}));

  std::filesystem::remove_all(mediaDir());
  std::filesystem::create_directory(mediaDir());
  for (const auto& c : cases) {
    const std::string source = home.path("sources/" + c.name);
    port.dialogAnswer = source;
    auto imported = boundedCall([&] { return app.ImportWallpaper(); }, fifos);
    if (c.importError.empty()) {
      EXPECT_TRUE(imported) << c.name << ": " << imported.error();
    } else {
      EXPECT_EQ(imported.error(), (c.name == "g-gone.png" ? "open " : "") + source + c.importError) << c.name;
    }
  }
  EXPECT_EQ(filesIn(mediaDir()).size(), 2u) << "a refused import leaves no file behind";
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
      {".hidden", "data:image/jpeg;base64,aA=="},     {"B.PNG", "data:image/png;base64,UA=="},
      {"anim.gif", "data:image/gif;base64,R0lGODlh"}, {"b.webp", "data:image/webp;base64,Vw=="},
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
