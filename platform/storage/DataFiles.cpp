// SPDX-License-Identifier: MIT
#include "platform/storage/DataFiles.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Quoted in place: GCC 12 at -O3 gives a false -Wrestrict warning for "'" + string.
std::string Quoted(const fs::path& p) {
    std::string quoted = p.string();
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    return quoted;
}

std::string Errno() {
    return std::strerror(errno);
}

// True when `inner` is `outer` or below it, comparing whole path elements.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Elements are compared in step, so "/data/app2" is not within "/data/app": the third elements
    // differ, though a plain string prefix test would accept it.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue; // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// A single write may take only part of the text, so the loop moves on by what was taken: of 10000
// bytes, a first write of 4096 leaves 5904. On failure errno still holds the cause for the caller
// to report.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before any byte was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failing to sync a folder is not worth failing the write for.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

DataFiles::DataFiles(fs::path dataDir) : root(std::move(dataDir)) {}

// Checks the text of the path first, then where it leads on disk. The file itself need not exist,
// which lets WriteText resolve a name it is about to create.
std::optional<fs::path> DataFiles::Resolve(const fs::path& relativePath) const {
    auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
        Log::Error("DataFiles: refused the path " + Quoted(relativePath) + ": " + std::string(why) +
                   ". Give a path relative to the data folder without '..'.");
        return std::nullopt;
    };
    const std::string& text = relativePath.native();
    if (text.empty()) return refuse("it is empty");
    // The system calls take a C string, which would end at the NUL and name a different file from
    // the one checked here.
    if (text.find('\0') != std::string::npos) return refuse("it holds a NUL character");
    if (relativePath.has_root_path()) return refuse("it is absolute and leaves the data folder");
    // Must run before normalising, which would fold "a/../b" into "b" and hide the "..".
    for (const auto& part : relativePath)
        if (part == "..") return refuse("it leaves the data folder");
    fs::path normal = relativePath.lexically_normal();
    if (normal.empty() || normal == ".") return refuse("it names the data folder itself");

    // Joining with an absolute path would discard root; the root check above rules that out.
    fs::path full = root / normal;
    // A symbolic link below the folder may point outside it; compare where the path really leads.
    std::error_code ec;
    // The root is resolved too, since it may itself be reached through a link and would then not
    // match realFull. The part of a path that does not exist yet is kept as written.
    fs::path realRoot = fs::weakly_canonical(root, ec);
    fs::path realFull = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (ec) {
        Log::Error("DataFiles: cannot resolve " + Quoted(full) + " (" + ec.message() + ").");
        return std::nullopt;
    }
    if (realFull == realRoot || !IsWithin(realFull, realRoot))
        return refuse("it leads outside the data folder through a symbolic link");
    // The unresolved path is returned, so a link in the last element is still visible to Remove,
    // and a rename replaces the link and not its target.
    return full;
}

std::optional<std::string> DataFiles::ReadText(const fs::path& relativePath) const {
    auto full = Resolve(relativePath);
    if (!full) return std::nullopt;
    int fd = ::open(full->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer here, so only other errors are logged.
        if (errno != ENOENT) Log::Error("DataFiles: cannot read " + Quoted(*full) + " (" + Errno() + ").");
        return std::nullopt;
    }
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error("DataFiles: cannot read " + Quoted(*full) + " (" + Errno() + ").");
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes means end of file; an empty file therefore gives an empty string, not
        // nullopt.
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool DataFiles::WriteText(const fs::path& relativePath, std::string_view text) {
    auto full = Resolve(relativePath);
    if (!full) return false;
    auto fail = [&](const std::string& why) {
        Log::Error("DataFiles: cannot write " + Quoted(*full) + " (" + why + "); the file is unchanged.");
        return false;
    };
    std::error_code ec;
    // The return value is false for a folder that already exists, so only ec tells of a failure.
    fs::create_directories(full->parent_path(), ec);
    if (ec) return fail("cannot create its folder: " + ec.message());

    // One writer per process and the pid in the name keep temporary names apart; O_EXCL guards the rest.
    static unsigned counter = 0;
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. For "a.json", process 412 and the first write it is "a.json.tmp-412-1".
    fs::path temp = *full;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Errno());
    // The data must reach the device before the rename, or a crash could leave the new name on
    // incomplete content.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    std::string why = ok ? std::string() : Errno();
    // close runs in every case to free the descriptor, but its error counts only when no earlier
    // step failed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno();
    }
    if (ok && ::rename(temp.c_str(), full->c_str()) != 0) {
        ok = false;
        why = Errno();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    SyncFolder(full->parent_path());
    return true;
}

bool DataFiles::Exists(const fs::path& relativePath) const {
    auto full = Resolve(relativePath);
    std::error_code ec;
    // Links are followed here, so a link to a regular file inside the folder counts, while a
    // directory does not.
    return full && fs::is_regular_file(*full, ec);
}

bool DataFiles::Remove(const fs::path& relativePath) {
    auto full = Resolve(relativePath);
    if (!full) return false;
    std::error_code ec;
    // Looks at the link itself rather than its target, so a symbolic link is reported below as not
    // a file and stays.
    auto status = fs::symlink_status(*full, ec);
    if (ec || !fs::exists(status)) return false;
    if (!fs::is_regular_file(status)) {
        Log::Error("DataFiles: did not remove " + Quoted(*full) + ": it is not a file.");
        return false;
    }
    if (!fs::remove(*full, ec)) {
        Log::Error("DataFiles: cannot remove " + Quoted(*full) + " (" + ec.message() + ").");
        return false;
    }
    return true;
}

} // namespace eng
