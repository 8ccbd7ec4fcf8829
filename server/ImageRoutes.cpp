// SPDX-License-Identifier: MIT
#include "server/ImageRoutes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace jjserver {

namespace {

// Closes a descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Pictures are kept beside the scripts' answers, under keys of their own.
std::string PictureKey(const std::string& folder, const std::string& packageId) {
    return "picture:" + folder + "/" + packageId;
}

} // namespace

eng::Result<std::optional<std::string>> LoadPicture(ServerContext& context, const std::string& folder,
                                                    const std::string& packageId) {
    JJ_TRY_SET(std::optional<std::string> stored, context.db.FindImage(folder, packageId));
    if (stored) return stored;
    return LoadPictureFile(context, folder, packageId);
}

std::optional<std::string> LoadPictureFile(ServerContext& context, const std::string& folder,
                                           const std::string& packageId) {
    std::optional<std::string> none;
    if (context.imagesDir.empty() || packageId.empty()) return none;

    // Both names come from the safe sets (no "/", no leading "."), and each step below the images folder
    // is opened with O_NOFOLLOW: a link inside the folder is never followed, wherever it points.
    Descriptor root(::open(context.imagesDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) return none;
    Descriptor dir(::openat(root.fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0) return none;
    std::string name = packageId + ".jpg";
    Descriptor file(::openat(dir.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return none;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return none;
    if (static_cast<unsigned long long>(info.st_size) > MaxImageBytes) return none;
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return std::optional<std::string>(std::move(bytes));
}

void AddImageRoutes(Router& router, ServerContext& context) {
    // Pictures by folder, and those at the top of the host (the legacy menu advert's "menuad.jpg"): the
    // latter are kept under the empty folder name and never read from the images folder, whose top level
    // is not the host's to serve.
    static const std::string TopLevel;
    auto folderOf = [](const HttpRequest& req) -> const std::string& {
        return req.captures.size() == 1 ? TopLevel : req.captures[0];
    };
    auto answer = [&context, folderOf](const HttpRequest& req, HttpResponse& res) {
        const std::string& folder = folderOf(req);
        const std::string& packageId = req.captures.back();
        bool topLevel = folder.empty();
        if (!topLevel && !IsSafeFolderName(folder))
            return SendError(res, 400, "unsupported picture folder name");
        if (!IsSafePackageId(packageId)) return SendError(res, 400, "unsupported package id in picture name");
        auto missingText = [&] {
            return "no picture " + (topLevel ? "" : folder + "/") + packageId + ".jpg";
        };
        if (!context.answers) {
            eng::Result<std::optional<std::string>> picture =
                topLevel ? context.db.FindImage(folder, packageId) : LoadPicture(context, folder, packageId);
            if (!picture) return SendUnavailable(res);
            if (!*picture) return SendError(res, 404, missingText());
            return res.SetContent(std::move(**picture), "image/jpeg");
        }
        auto kept =
            context.answers->Get(PictureKey(folder, packageId), [&]() -> eng::Result<AnswerCache::Answer> {
                JJ_TRY_SET(std::optional<std::string> stored, context.db.FindImage(folder, packageId));
                if (stored) return AnswerCache::Answer{"image/jpeg", std::move(*stored)};
                // Files are read each time: they may change without the database knowing.
                if (!topLevel)
                    if (auto file = LoadPictureFile(context, folder, packageId))
                        return AnswerCache::Answer{"image/jpeg", std::move(*file), 200, false};
                HttpResponse missing;
                SendError(missing, 404, missingText());
                return AnswerCache::Answer{missing.contentType, missing.body, 404, false};
            });
        if (!kept) return SendUnavailable(res);
        SendKept(std::move(*kept), res);
    };
    auto quick = [&context, folderOf](const HttpRequest& req, HttpResponse& res) {
        if (!context.answers) return false;
        const std::string& folder = folderOf(req);
        const std::string& packageId = req.captures.back();
        if ((!folder.empty() && !IsSafeFolderName(folder)) || !IsSafePackageId(packageId)) return false;
        auto kept = context.answers->Fresh(PictureKey(folder, packageId));
        if (!kept) return false;
        SendKept(std::move(kept), res);
        return true;
    };
    router.Add("GET", std::string(ImageRoot) + "{}/{}.jpg", answer, quick);
    router.Add("GET", std::string(ImageRoot) + "{}.jpg", answer, quick);
}

} // namespace jjserver
