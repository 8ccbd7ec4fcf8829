// SPDX-License-Identifier: MIT
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of scope.

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace jjtest {

class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        static unsigned counter = 0;
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() /
               ("jj-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
                std::to_string(stamp));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace jjtest
