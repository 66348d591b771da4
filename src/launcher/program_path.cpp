/*
 * Finds a companion program next to the running executable, or else in the directory compiled in.
 */
#include "launcher/program_path.hpp"

#include <unistd.h>

#include <filesystem>

namespace velmo {

std::string programPath(std::string_view name) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = self.parent_path() / name;
    if (::access(beside.c_str(), X_OK) == 0) return beside;
  }
  // Returned without a check, so a missing program shows only when the caller tries to run it.
  return std::string(VELMO_PROGRAM_DIR "/") + std::string(name);
}

}  // namespace velmo
