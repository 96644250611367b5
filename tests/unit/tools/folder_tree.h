// A real folder tree under the test's temporary folder, removed again after the test (permissions
// a test took away are given back first, so that everything can be removed).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class TFolderTree {
  public:
    explicit TFolderTree(const std::string& name)
        : root_(std::filesystem::path(::testing::TempDir()) / ("kevra_" + name)) {
        Remove();
        std::filesystem::create_directories(root_);
    }
    ~TFolderTree() { Remove(); }
    TFolderTree(const TFolderTree&) = delete;
    TFolderTree& operator=(const TFolderTree&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes the bytes to the file at the path below the root, making the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

  private:
    void Remove() {
        std::error_code ec;
        if (!std::filesystem::exists(root_, ec)) return;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path root_;
};
