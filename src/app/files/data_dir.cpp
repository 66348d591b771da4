/*
 * Finds the per-user directories from the environment and creates directory paths. The lookups
 * only build path text and do not check that the directory exists, so a caller that needs it can
 * pass the result to makeDirectories.
 */
#include "app/files/data_dir.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/files/system_error.hpp"

namespace velmo {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// $<variable>, else $HOME/<fallback>. The XDG rules say a relative path in
// the variable is to be ignored.
std::expected<std::string, std::string> xdgDir(const char* variable, const char* fallback) {
  // Unset, empty and relative values all fail this test: XDG_CONFIG_HOME=conf with HOME=/home/u
  // gives /home/u/.config.
  if (std::string xdg = environment(variable); xdg.starts_with('/')) return xdg;
  if (std::string home = environment("HOME"); !home.empty()) return home + "/" + fallback;
  return std::unexpected(std::string("neither $") + variable + " nor $HOME is defined");
}

}  // namespace

std::expected<std::string, std::string> userConfigDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }

std::expected<std::string, std::string> userCacheDir() { return xdgDir("XDG_CACHE_HOME", ".cache"); }

std::expected<std::string, std::string> homeDir() {
  if (std::string home = environment("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing account also returns 0, but with found left null, so both are tested. pw_dir points
  // into buffer and must be copied before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return std::string(found->pw_dir);
  }
  return std::unexpected("no home directory");
}

std::expected<void, std::string> makeDirectories(const std::string& path, unsigned mode) {
  // Create each prefix in turn; an existing directory is not an error.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // "/a/b" gives "/a", then "/a/b". The search starts at index 1, so the root is not tried
    // alone.
    const std::string prefix = path.substr(0, end);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0) {
      const int error = errno;
      struct stat info {};
      // EEXIST also arises for a plain file, hence the stat, which accepts a link to a directory.
      // The mkdir error was saved first because stat may overwrite errno.
      if (error != EEXIST || ::stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::unexpected(systemError("mkdir", prefix, error == EEXIST ? ENOTDIR : error));
      }
    }
    if (end == std::string::npos) return {};
  }
}

}  // namespace velmo
