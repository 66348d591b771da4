#pragma once

#include <expected>
#include <string>

namespace velmo {

// The per-user configuration directory: $XDG_CONFIG_HOME, else $HOME/.config.
std::expected<std::string, std::string> userConfigDir();

// The per-user cache directory: $XDG_CACHE_HOME, else $HOME/.cache.
std::expected<std::string, std::string> userCacheDir();

// $HOME, else the account's home directory from the password database.
std::expected<std::string, std::string> homeDir();

// Creates path and every missing parent with the given permission bits
// (before the umask). Existing directories are fine.
std::expected<void, std::string> makeDirectories(const std::string& path, unsigned mode);

}  // namespace velmo
