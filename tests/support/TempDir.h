/*
 * Ties a folder's lifetime to an object: the constructor creates it under a random name, the
 * destructor deletes the tree. Copying is off, since two owners would delete the same folder.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace kalvent::test {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kalvent-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed clean-up does not throw out of the destructor.
        std::error_code ec;
        // A test may have taken away the owner's rights on the folder, and remove_all could not
        // empty it without them.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace kalvent::test
