// SPDX-License-Identifier: MIT
#include "server/ImageRoutes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace jjserver {

std::optional<std::string> LoadPicture(ServerContext& context, const std::string& folder,
                                       const std::string& packageId) {
    if (auto stored = context.db.FindImage(folder, packageId)) return stored;
    if (context.imagesDir.empty() || packageId.empty()) return std::nullopt;

    // Both names come from the safe sets, so the path stays inside the images directory.
    std::filesystem::path file = std::filesystem::path(context.imagesDir) / folder / (packageId + ".jpg");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MaxImageBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

void AddImageRoutes(httplib::Server& server, ServerContext& context) {
    std::string pattern = std::string(ImageRoot) + "([^/]+)/([^/]*)\\.jpg";
    server.Get(pattern, [&context](const httplib::Request& req, httplib::Response& res) {
        std::string folder = req.matches[1];
        std::string packageId = req.matches[2];
        if (!IsSafeFolderName(folder)) return SendError(res, 400, "unsupported picture folder name");
        if (!IsSafePackageId(packageId)) return SendError(res, 400, "unsupported package id in picture name");
        auto picture = LoadPicture(context, folder, packageId);
        if (!picture) return SendError(res, 404, "no picture " + folder + "/" + packageId + ".jpg");
        res.set_content(std::move(*picture), "image/jpeg");
    });
}

} // namespace jjserver
