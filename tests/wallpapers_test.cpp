/*
 * Tests background pictures from import to display: file types and sizes as plain functions, then
 * importing, listing and serving through a started app. The test sets what the file dialog answers
 * and which screens exist on `port`, calls the app, and looks at the result, the lines logged and
 * the files left in the media and cache folders. Pictures are kept in the media folder, while
 * scaled copies go to the cache folder. Calls that may meet a FIFO run with a time limit.
 */
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <regex>

#include "app/files/file_types.hpp"
#include "app/pictures/picture_address.hpp"
#include "app/pictures/picture_sizes.hpp"
#include "app_fixture.hpp"
#include "file_bytes.hpp"
#include "printers.hpp"
#include "shell/pixbuf/picture_scaler.hpp"

namespace velmo {
namespace {

using testing::readAll;
using testing::StartedApp;
using testing::writeFile;

// Wide enough for file sizes; 51 of these are 53477376 bytes, the number in the refusal message
// below.
constexpr std::uintmax_t mebibyte = 1024 * 1024;

// A folder that does not exist counts as empty. The order is whatever the file system gives, so
// tests compare the count or folders holding a single file.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// A real picture of the given size, in the format its extension names.
void writePicture(const std::string& path, int width, int height) {
  GdkPixbuf* pixels = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixels, 0x3366ccff);
  // Whatever is not named .png is written as JPEG. The ASSERT below needs a void function, and a
  // failure there leaves this helper but not the test that called it.
  const char* type = hasExtension(path, ".png") ? "png" : "jpeg";
  ASSERT_TRUE(gdk_pixbuf_save(pixels, path.c_str(), type, nullptr, nullptr)) << path;
  g_object_unref(pixels);
}

// Asks gdk-pixbuf directly, so the app's scaled copies are not measured with the app's own code.
PictureSize sizeOf(const std::string& path) {
  int width = 0;
  int height = 0;
  gdk_pixbuf_get_file_info(path.c_str(), &width, &height);
  return {width, height};
}

// Runs `call` on a thread of its own and waits at most `limit` for it. A call
// stuck opening a FIFO is set free by opening the FIFO's other end, so a
// regression fails the test instead of hanging it.
template <class Call>
auto boundedCall(Call call, const std::vector<std::string>& fifos,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // The async policy is needed for a thread of its own; a deferred call would not start until
  // `get` and could then block the test.
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(limit) == std::future_status::timeout) {
    ADD_FAILURE() << "the call blocked";
    // With O_NONBLOCK the open fails at once if nobody is reading that FIFO, so this loop cannot
    // hang. Where a reader is waiting, the open lets it go on and the close gives it an end of
    // file.
    for (const std::string& fifo : fifos) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  }
  // Waits for the call to finish, also after a timeout, which is why the FIFOs have to be released
  // first.
  return result.get();
}

// The extension keeps its dot and its case, while the type ignores case. The last dot counts, and
// a dot in a folder's name does not: "/a.folder/plain" has no extension.
TEST(PictureFiles, ExtensionAndMimeType) {
  const struct {
    std::string_view path, extension, mime;
  } cases[] = {
      {"/photos/Photo.JPG", ".JPG", "image/jpeg"},
      {"shot.PNG", ".PNG", "image/png"},
      {"anim.gif", ".gif", "image/gif"},
      {"x.tar.webp", ".webp", "image/webp"},
      {"/a.folder/plain", "", "application/octet-stream"},
      {"assets/index-4f2a.js", ".js", "text/javascript"},
      {"index.HTML", ".HTML", "text/html"},
      {"picture.jpeg", ".jpeg", "image/jpeg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileExtension(c.path), c.extension) << c.path;
    EXPECT_STREQ(mimeTypeFor(c.path), c.mime.data()) << c.path;
  }
}

// A JPEG whose header says it is 30000 by 20000 pixels (1.8 GB decoded),
// though its data is only a small picture's.
std::string writeHugeJpegHeader(const std::string& path) {
  // Starts from a valid small file, so the header is well formed apart from the size patched in.
  writePicture(path, 16, 16);
  std::string bytes = readAll(path);
  const std::size_t frame = bytes.find("\xff\xc0");  // baseline frame: length, precision, height, width
  // The marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes, which also
  // puts the height at offset 5. An empty result tells the test that no such frame was found.
  if (frame == std::string::npos || frame + 9 > bytes.size()) return "";
  bytes.replace(frame + 5, 4, "\x4e\x20\x75\x30");  // 20000 high, 30000 wide
  writeFile(path, bytes);
  return path;
}

// The size comes from the header: read in a process that may grow by no
// more than 256 MiB, it is read all the same, so no decode at the stored
// size took place (each serve of a picture reads its size).
TEST(PictureFiles, ASizeIsReadWithoutDecodingThePicture) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory takes the address space a limit would measure";
#endif
  // In this style the child process starts the test program anew and runs this test up to the
  // EXPECT_EXIT, instead of going on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::TempDir folder;
  const std::string path = writeHugeJpegHeader(folder.path("huge.jpg"));
  ASSERT_FALSE(path.empty());
  // Run in a child, so the memory limit ends with it. VmSize is in kB: at 200000 kB the limit is
  // (200000 + 262144) * 1024 = 473235456 bytes. A full decode would need 1.8 GB and could not fit;
  // the child exits with 0 only if the right size came back.
  EXPECT_EXIT(
      {
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        std::string status = readAll("/proc/self/status");
        const std::size_t at = status.find("VmSize:");
        limit.rlim_cur = (std::stoull(status.substr(at + 7)) + 256 * 1024) * 1024;
        ::setrlimit(RLIMIT_AS, &limit);
        const auto size = pixbuf::pictureSize(path);
        std::_Exit(size && *size == PictureSize{30000, 20000} ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Covering takes the larger of the two ratios. For 6000 by 4000 these are 2560/6000 = 0.427 and
// 1440/4000 = 0.36, so the height becomes 1707. For 5000 by 1000 the larger is 1.44, which would
// enlarge the picture, so it stays as it is. Thumbnails fit the longer side into 480: 100 by 9000
// gives a width of 5.33, cut to 5.
TEST(PictureFiles, SizesCoverTheScreenAndThumbnailsKeepTheirShape) {
  const PictureSize screen{2560, 1440};
  EXPECT_EQ(sizeToCover({6000, 4000}, screen), (PictureSize{2560, 1707}));
  EXPECT_EQ(sizeToCover({4000, 6000}, screen), (PictureSize{2560, 3840}));
  EXPECT_EQ(sizeToCover({1920, 1080}, screen), (PictureSize{1920, 1080})) << "never scaled up";
  EXPECT_EQ(sizeToCover({6000, 2000}, screen), (PictureSize{4320, 1440})) << "the short side meets the screen's";
  EXPECT_EQ(sizeToCover({5000, 1000}, screen), (PictureSize{5000, 1000})) << "one side short of the screen's";
  EXPECT_EQ(thumbnailSize({6000, 4000}), (PictureSize{480, 320}));
  EXPECT_EQ(thumbnailSize({100, 9000}), (PictureSize{5, 480}));
  EXPECT_EQ(thumbnailSize({300, 200}), (PictureSize{300, 200}));
}

// gtest builds a new fixture object for each test.
class Wallpapers : public StartedApp {};

TEST_F(Wallpapers, ImportCopiesTheChosenFileUnderATimeNameKeepingTheExtensionCase) {
  const std::string source = home.path("Photo.JPG");
  // Text under a picture's name: the import goes by the extension and copies the bytes without
  // decoding them.
  writeFile(source, "not really a jpeg");
  port.dialogAnswer = source;

  auto first = app.ImportWallpaper();
  // Imported again straight away, because two imports of the same file must still get different
  // names.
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
  EXPECT_EQ(first->URL, "app://velmo/wallpapers/" + first->Name);
  EXPECT_EQ(readAll(mediaDir() + "/" + first->Name), "not really a jpeg");
  // The source is still there: the import copies and does not move.
  EXPECT_EQ(readAll(source), "not really a jpeg");
}

TEST_F(Wallpapers, CancelledOrFailedDialogCreatesNothing) {
  // No answer has been set, which stands for a cancelled dialog: a success with an empty
  // Wallpaper, not an error.
  auto cancelled = app.ImportWallpaper();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, Wallpaper{});

  port.dialogAnswer = std::unexpected("the dialog could not be shown");
  EXPECT_EQ(app.ImportWallpaper().error(), "the dialog could not be shown");

  // The extension is an accepted one, so the failure comes from opening the file. The next case is
  // the reverse: the file exists but its type is refused.
  port.dialogAnswer = home.path("gone.png");
  EXPECT_EQ(app.ImportWallpaper().error(), "open " + home.path("gone.png") + ": No such file or directory");

  port.dialogAnswer = home.path("notes.txt");
  writeFile(home.path("notes.txt"), "text");
  EXPECT_EQ(app.ImportWallpaper().error(), home.path("notes.txt") + " is not a JPEG, PNG, WebP or GIF picture");
  EXPECT_TRUE(filesIn(mediaDir()).empty());
}

TEST_F(Wallpapers, OnlyRegularFilesUpTo50MiBAreListedOrImported) {
  const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
  const auto deviceLink = [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); };
  const auto folder = [](const std::string& path) { std::filesystem::create_directory(path); };
  // Sets the file's length without writing its contents, so a case of 50 MiB is made quickly.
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
    // Each kind is made twice: in the media folder for the listing and in a folder of sources for
    // the import.
    for (const std::string& path : {mediaDir() + "/" + c.name, home.path("sources/" + c.name)}) {
      c.make(path);
      // For the dangling link this is simply false, as a missing target is not an error here.
      if (std::filesystem::is_fifo(path)) fifos.push_back(path);
    }
  }

  auto listed = boundedCall([&] { return app.ListWallpapers(); }, fifos);
  ASSERT_TRUE(listed) << listed.error();
  // A picture of exactly 50 MiB is still accepted; the limit is inclusive.
  EXPECT_EQ(*listed, (std::vector<Wallpaper>{{"e-largest.jpg", "app://velmo/wallpapers/e-largest.jpg"},
                                             {"f-Photo.JPG", "app://velmo/wallpapers/f-Photo.JPG"}}));
  // Of the files left out, the oversized one alone is logged; the FIFO, device, folder and
  // dangling link are passed over in silence.
  EXPECT_EQ(port.logged, (std::vector<std::string>{"wallpaper left out: " + mediaDir() +
                                                   "/d-huge.jpg is larger than 50 MiB (53477376 bytes)"}));

  // Emptied so that the count at the end covers the imported files alone.
  std::filesystem::remove_all(mediaDir());
  std::filesystem::create_directory(mediaDir());
  for (const auto& c : cases) {
    const std::string source = home.path("sources/" + c.name);
    port.dialogAnswer = source;
    auto imported = boundedCall([&] { return app.ImportWallpaper(); }, fifos);
    if (c.importError.empty()) {
      EXPECT_TRUE(imported) << c.name << ": " << imported.error();
    } else {
      // The message begins with "open" just for the missing file, where the system call failed;
      // the others are refused for what the file is.
      EXPECT_EQ(imported.error(), (c.name == "g-gone.png" ? "open " : "") + source + c.importError) << c.name;
    }
  }
  EXPECT_EQ(filesIn(mediaDir()).size(), 2u) << "a refused import leaves no file behind";
}

TEST_F(Wallpapers, ListGivesEveryPictureItWouldServeInByteOrder) {
  writeFile(mediaDir() + "/b.webp", "W");
  writeFile(mediaDir() + "/B.PNG", "P");
  writeFile(mediaDir() + "/anim.gif", "GIF89a");
  writeFile(mediaDir() + "/my photo #1.jpg", "J");
  // From here on come entries that must stay out: names without a picture extension, a folder
  // named like a picture, a link to a real picture elsewhere, and a file without read permission.
  writeFile(mediaDir() + "/.hidden", "h");
  writeFile(mediaDir() + "/notes.txt", "t");
  writeFile(mediaDir() + "/empty", "");
  std::filesystem::create_directory(mediaDir() + "/folder.jpg");
  writeFile(home.path("outside.png"), "O");
  std::filesystem::create_symlink(home.path("outside.png"), mediaDir() + "/link.png");
  writeFile(mediaDir() + "/locked.png", "secret");
  std::filesystem::permissions(mediaDir() + "/locked.png", std::filesystem::perms::none);
  // Root is not held back by permission bits, so under root the locked picture is expected in the
  // list.
  const bool rootReadsAnything = ::geteuid() == 0;

  std::vector<Wallpaper> expected = {
      {"B.PNG", "app://velmo/wallpapers/B.PNG"},
      {"anim.gif", "app://velmo/wallpapers/anim.gif"},
      {"b.webp", "app://velmo/wallpapers/b.webp"},
  };
  // Added at this point because the list is compared in order: B, a, b, l, m by byte value,
  // capitals before small letters.
  if (rootReadsAnything) expected.push_back({"locked.png", "app://velmo/wallpapers/locked.png"});
  // The name stays as it is on disk; in the address the space becomes %20 and the # becomes %23.
  expected.push_back({"my photo #1.jpg", "app://velmo/wallpapers/my%20photo%20%231.jpg"});
  EXPECT_EQ(app.ListWallpapers().value(), expected);
}

TEST_F(Wallpapers, ListFailsOnlyWhenTheFolderCannotBeRead) {
  EXPECT_TRUE(app.ListWallpapers().value().empty());
  // The folder is empty, so a plain remove is enough. An empty folder gives an empty list, a
  // missing one an error.
  std::filesystem::remove(mediaDir());
  EXPECT_EQ(app.ListWallpapers().error(), "open " + mediaDir() + ": No such file or directory");
}

// What the app scheme answers for each address under the wallpapers path.
TEST_F(Wallpapers, ServesOnlyListedPicturesAtTheScreensSizeOrAsThumbnails) {
  // The first screen is the larger one and decides the size of the copies.
  port.screenList = std::vector<ScreenInfo>{{true, 1280, 720, 1}, {false, 800, 600, 1}};
  writePicture(mediaDir() + "/small.jpg", 64, 48);
  writePicture(mediaDir() + "/large.png", 2000, 1200);
  writePicture(home.path("outside.jpg"), 64, 48);
  std::filesystem::create_symlink(home.path("outside.jpg"), mediaDir() + "/link.jpg");
  ASSERT_EQ(::mkfifo((mediaDir() + "/pipe.jpg").c_str(), 0600), 0);
  writeFile(mediaDir() + "/big.jpg", "");
  std::filesystem::resize_file(mediaDir() + "/big.jpg", 51 * mebibyte);
  // Begins like a JPEG but cannot be decoded. Asked for as it is, the file itself is sent; asked
  // for as a thumbnail, it is a 404, since no copy can be made.
  writeFile(mediaDir() + "/broken.jpg", std::string("\xff\xd8\xff\xe0 not a picture after all", 28));
  const auto length = [&](const std::string& name) {
    return static_cast<std::int64_t>(std::filesystem::file_size(mediaDir() + "/" + name));
  };

  // A fixed length is that of the original file, sent unchanged: the small picture needs no
  // scaling for this screen. Scaled copies are JPEG even when the original is a PNG. The refused
  // addresses try escaped slashes, parent folders, a zero byte, a malformed escape, a link, a
  // FIFO, an oversized file and an unknown thumb value.
  const struct {
    std::string address;
    int status;
    std::string mimeType;
    std::int64_t length;  // -1: that of the scaled copy
  } cases[] = {
      {"small.jpg", 200, "image/jpeg", length("small.jpg")},
      {"large.png", 200, "image/jpeg", -1},
      {"large.png?thumb=1", 200, "image/jpeg", -1},
      {"broken.jpg", 200, "image/jpeg", length("broken.jpg")},
      {"broken.jpg?thumb=1", 404, "", 0},
      {"..%2Fvelmo.db", 404, "", 0},
      {"../wallpapers/small.jpg", 404, "", 0},
      {"a%2Fsmall.jpg", 404, "", 0},
      {"small.jpg%00.png", 404, "", 0},
      {"%zz.jpg", 404, "", 0},
      {"..", 404, "", 0},
      {"link.jpg", 404, "", 0},
      {"pipe.jpg", 404, "", 0},
      {"big.jpg", 404, "", 0},
      {"nothing.jpg", 404, "", 0},
      {"small.jpg?thumb=2", 404, "", 0},
  };
  for (const auto& c : cases) {
    // A refusal never waits; making a scaled copy decodes a picture, slow under a sanitizer.
    const auto limit = c.length < 0 ? std::chrono::seconds(10) : std::chrono::seconds(1);
    // The FIFO is named for every address, so a call that opened it by mistake would be set free.
    PictureAnswer answer =
        boundedCall([&] { return app.servePicture(c.address, ""); }, {mediaDir() + "/pipe.jpg"}, limit);
    EXPECT_EQ(answer.status, c.status) << c.address;
    EXPECT_EQ(answer.body.valid(), c.status == 200) << c.address;
    if (c.status != 200) continue;
    EXPECT_EQ(answer.mimeType, c.mimeType) << c.address;
    if (c.length >= 0) EXPECT_EQ(answer.length, c.length) << c.address;
    // Measures the open descriptor itself, so the length announced has to match the file that is
    // sent.
    struct stat sent {};
    ASSERT_EQ(::fstat(answer.body.get(), &sent), 0);
    EXPECT_EQ(answer.length, sent.st_size) << c.address;
  }
  EXPECT_EQ(port.logged.size(), 1u) << "one line for the damaged picture, however often it is asked for";

  // The scaled copies: covering the larger screen, and a thumbnail.
  std::vector<PictureSize> copies;
  // The large picture alone needed copies, one in each folder, so the order of the result is
  // fixed.
  for (const char* folder : {"/screen-sized", "/thumbnails"}) {
    for (const std::string& name : filesIn(cacheDir() + folder)) copies.push_back(sizeOf(cacheDir() + folder + "/" + name));
  }
  // The screen copy scales by 1280/2000 = 0.64, more than 720/1200 = 0.6, and 1200 * 0.64 is 768.
  // The thumbnail scales by 480/2000 = 0.24, giving 288.
  EXPECT_EQ(copies, (std::vector<PictureSize>{{1280, 768}, {480, 288}}));
  EXPECT_EQ(sizeOf(mediaDir() + "/large.png"), (PictureSize{2000, 1200})) << "the original stays untouched";
}

TEST_F(Wallpapers, AServedPictureIsMadeOnceAndAskedForAgainCostsNothing) {
  port.screenList = std::vector<ScreenInfo>{{true, 640, 360, 1}};
  const std::string path = mediaDir() + "/photo.jpg";
  writePicture(path, 1600, 900);

  PictureAnswer first = app.servePicture("photo.jpg?thumb=1", "");
  ASSERT_EQ(first.status, 200);
  const std::vector<std::string> made = filesIn(cacheDir() + "/thumbnails");
  ASSERT_EQ(made.size(), 1u);
  // Kept to show later that the copy was reused: making it again would move its time of last
  // write.
  const auto madeAt = std::filesystem::last_write_time(cacheDir() + "/thumbnails/" + made[0]);

  // The tag from the first answer still matches, so the answer is 304 with no body to send. The
  // call after it carries no tag and gets the stored copy with 200.
  PictureAnswer again = app.servePicture("photo.jpg?thumb=1", first.etag);
  EXPECT_EQ(again.status, 304);
  EXPECT_FALSE(again.body.valid());
  EXPECT_EQ(app.servePicture("photo.jpg?thumb=1", "").status, 200);
  EXPECT_EQ(filesIn(cacheDir() + "/thumbnails"), made);
  EXPECT_EQ(std::filesystem::last_write_time(cacheDir() + "/thumbnails/" + made[0]), madeAt) << "not made again";

  // A picture replaced under the same name gets a new copy, and the old one goes.
  std::filesystem::remove(path);
  writePicture(path, 900, 1600);
  // The old tag no longer matches the replaced picture, so it is sent in full under a new one.
  PictureAnswer replaced = app.servePicture("photo.jpg?thumb=1", first.etag);
  EXPECT_EQ(replaced.status, 200);
  EXPECT_NE(replaced.etag, first.etag);
  const std::vector<std::string> now = filesIn(cacheDir() + "/thumbnails");
  ASSERT_EQ(now.size(), 1u);
  // The new picture is upright: 1600 shrinks to 480 by a factor of 0.3, and 900 to 270.
  EXPECT_EQ(sizeOf(cacheDir() + "/thumbnails/" + now[0]), (PictureSize{270, 480}));
}

}  // namespace
}  // namespace velmo
