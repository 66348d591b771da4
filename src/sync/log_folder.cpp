/*
 * Names the log directory and its files, and lists the logs found there.
 */
#include "sync/log_folder.hpp"

#include <algorithm>
#include <filesystem>

namespace velmo::sync {

std::string logDirectory(const std::string& syncFolder) { return syncFolder + "/Velmo"; }

std::string ownLogName(const std::string& device) { return device + ".log"; }

bool isLogName(std::string_view name) {
  constexpr std::string_view suffix = ".log";
  return name.size() > suffix.size() && name.ends_with(suffix) && name.front() != '.' && name.front() != '~';
}

std::expected<std::vector<std::string>, std::string> listLogs(const std::string& directory) {
  std::error_code error;
  std::vector<std::string> names;
  std::filesystem::directory_iterator entries(directory, error);
  if (error == std::errc::no_such_file_or_directory) return names;
  if (error) return std::unexpected(directory + ": " + error.message());
  for (const auto& entry : entries) {
    std::string name = entry.path().filename().string();
    // With an error code the type query does not throw: an entry whose type cannot be read is
    // skipped.
    if (!isLogName(name) || !entry.is_regular_file(error)) continue;
    names.push_back(std::move(name));
  }
  // Sorted before the cut, so which names stay depends on the names alone, not on the order the
  // system lists them in.
  std::ranges::sort(names);
  if (names.size() > maxLogs) names.resize(maxLogs);
  return names;
}

}  // namespace velmo::sync
