// SPDX-License-Identifier: MIT
// Picture names on the image host: the input is FOLDER/PACKAGE. A name that passes the checks stays
// inside the images folder, so a file beside it (or reached through a link inside it) is never served.
#include "fuzz/FuzzTarget.h"
#include "server/Database.h"
#include "server/ImageRoutes.h"
#include "server/RouteHelpers.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Planted as secret.jpg next to the images folder; a loaded picture equal to this text means a
// name escaped.
constexpr const char* Secret = "outside the images folder";

// The context is built on *db, so db is declared first and therefore destroyed last.
struct Host {
    std::filesystem::path root;
    std::unique_ptr<jjserver::Database> db;
    std::unique_ptr<jjserver::ServerContext> context;

    Host() {
        root = std::filesystem::temp_directory_path() / ("jj_fuzz_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "images" / "icons");
        std::ofstream(root / "secret.jpg") << Secret;
        std::ofstream(root / "images" / "icons" / "com.a.jpg") << "\xFF\xD8\xFF\xE0 picture";
        // Two ways out through links: icons/linked.jpg points at the secret itself, and up points
        // back to root, so images/up/secret.jpg resolves to it too.
        std::filesystem::create_symlink(root / "secret.jpg", root / "images" / "icons" / "linked.jpg");
        std::filesystem::create_directory_symlink(root, root / "images" / "up");
        db = std::move(jjserver::Database::Open(":memory:", 1)).value();
        context = std::make_unique<jjserver::ServerContext>(*db);
        context->imagesDir = (root / "images").string();
    }
    // remove_all deletes links without following them, so the up link back to root causes no loop.
    ~Host() { std::filesystem::remove_all(root); }
};

// Built once, by the first input whose names pass the checks, then shared by later inputs.
Host& TheHost() {
    static Host host;
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(FuzzText(data, size));
    // Splits at the first slash only: "icons/a/b" gives "icons" and "a/b", while "icons" alone
    // gives an empty package.
    size_t slash = input.find('/');
    std::string folder = input.substr(0, slash);
    std::string packageId = slash == std::string::npos ? "" : input.substr(slash + 1);
    if (!jjserver::IsSafeFolderName(folder) || !jjserver::IsSafePackageId(packageId)) return 0;
    FUZZ_CHECK(folder.find('/') == std::string::npos && packageId.find('/') == std::string::npos,
               "one segment");
    FUZZ_CHECK(folder.front() != '.' && (packageId.empty() || packageId.front() != '.'), "no dot names");
    auto picture = jjserver::LoadPicture(*TheHost().context, folder, packageId);
    FUZZ_CHECK(picture.ok(), "the in-memory store answers");
    // A missing picture is acceptable; only one that was found is compared.
    if (*picture) FUZZ_CHECK(**picture != Secret, "nothing outside the images folder");
    return 0;
}
