// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "server/RouteHelpers.h"

namespace jjserver {

inline constexpr const char* ImageRoot = "/mobilegames/datagames/imgads/";
inline constexpr size_t MaxImageBytes = 8u * 1024u * 1024u;

// GET ImageRoot + FOLDER + "/" + PACKAGE + ".jpg" answers the picture as image/jpeg: from the database
// first, else from the file FOLDER/PACKAGE.jpg below the images directory; 404 when neither has it and
// 400 for a folder or package id outside the safe name sets. GET ImageRoot + NAME + ".jpg" answers a
// picture at the top of the host, stored in the database under the empty folder name (never a file).
void AddImageRoutes(Router& router, ServerContext& context);

// The picture of folder/packageId, from the database or else the images folder, or nullopt; an Error when
// the database could not be read. Names must already be checked as safe.
eng::Result<std::optional<std::string>> LoadPicture(ServerContext& context, const std::string& folder,
                                                    const std::string& packageId);

// The picture FOLDER/PACKAGE.jpg of the images folder, or nullopt. Names must already be checked as safe.
std::optional<std::string> LoadPictureFile(ServerContext& context, const std::string& folder,
                                           const std::string& packageId);

} // namespace jjserver
