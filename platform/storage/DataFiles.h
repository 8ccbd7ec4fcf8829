// SPDX-License-Identifier: MIT
#pragma once
// Files below the app's data folder (saved records such as "JSON/<name>.json").
//
// Every path is relative to the data folder. A path that could name something outside it (absolute, with a
// root, with a ".." element, or reaching out through a symbolic link) is refused with an error line, and
// the operation does nothing. Outside-world failures return a result and log one line; nothing throws.
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DataFiles {
public:
    explicit DataFiles(std::filesystem::path dataDir);

    const std::filesystem::path& Root() const { return root; }

    // The full path of relativePath, or nullopt (after an error line) when it is refused.
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& relativePath) const;

    // The whole file as bytes. nullopt when it does not exist (no log line: callers decide whether that is
    // an error), or when it is refused or cannot be read (logged).
    std::optional<std::string> ReadText(const std::filesystem::path& relativePath) const;

    // Creates or replaces the file, creating its folders. Atomic: the text goes to a temporary file beside
    // it, is flushed to the device, then renamed over the old file, so a reader (or a crash) sees the old
    // content or the new, never a part. false after an error line; the old file is then unchanged.
    bool WriteText(const std::filesystem::path& relativePath, std::string_view text);

    // True when a regular file is there.
    bool Exists(const std::filesystem::path& relativePath) const;

    // Removes a regular file. true when one was there and is gone; false when there was none (no log line),
    // or when the path is refused or removing failed (logged). Folders are never removed.
    bool Remove(const std::filesystem::path& relativePath);

private:
    std::filesystem::path root;
};

} // namespace eng
