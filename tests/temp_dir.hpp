#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmo::testing {

// A fresh folder under the system's temporary directory, removed with its
// contents at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmo-test-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    // Tests take permissions away from some files; give them back first.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root, ignored);
  }

  std::string path(const std::string& name = "") const { return name.empty() ? root.string() : (root / name).string(); }

 private:
  std::filesystem::path root;
};

}  // namespace velmo::testing
