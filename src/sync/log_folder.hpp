#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

// The folder the user's file sync carries: Velmo keeps its logs in a
// "Velmo" folder inside it, one per computer, named after its device id.
namespace velmo::sync {

std::string logDirectory(const std::string& syncFolder);
std::string ownLogName(const std::string& device);

// Whether a file in the log directory is read as a log: names ending in
// ".log", which takes in a file sync's conflict copies of a log
// ("<id>.sync-conflict-….log", "<id> (conflicted copy ….).log"). Its
// temporary and partial files are hidden (".syncthing.*.tmp", ".~…") or end
// otherwise ("….log.part", "….tmp"), and are left alone, as is every file
// that starts with a dot, like the ones Velmo writes before renaming.
bool isLogName(std::string_view name);

// The log files of the directory, by name; empty when it does not exist.
// At most `maxLogs`: a folder flooded with files costs a bounded read.
std::expected<std::vector<std::string>, std::string> listLogs(const std::string& directory);
inline constexpr std::size_t maxLogs = 1000;

}  // namespace velmo::sync
