// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/DemoPictures.h"
#include "server/ServerFixture.h"
#include "support/TempDir.h"

namespace {

using jjtest::ServerTest;

// Checks how advert pictures are uploaded, served and deleted, and which names and files the host
// refuses to serve. Uploads go through the admin route and are read back from the public address
// below this root. Two tests restart the server with a folder of files as a second source, which
// is used when the database has no picture of that name. The files are written before the requests
// that read them.
constexpr const char* Root = "/mobilegames/datagames/imgads/";

class ServerImages : public ServerTest {
protected:
    // Joins the parts without escaping: "icons" and "com.a" give ".../icons/com.a.jpg". Tests can
    // therefore pass percent codes such as "com.a%00b" straight through, and an empty id gives
    // ".../icons/.jpg".
    std::string Url(const std::string& folder, const std::string& id) {
        return Root + folder + "/" + id + ".jpg";
    }
};

TEST_P(ServerImages, AnUploadedPictureIsServedByFolderAndPackageAsJpeg) {
    // The two sizes make the bytes differ, so serving the wrong folder's picture shows up in the
    // body comparison.
    std::string landscape = jjserver::MakeDemoJpeg(40, 20, "landscape");
    std::string portrait = jjserver::MakeDemoJpeg(20, 40, "portrait");
    ASSERT_FALSE(landscape.empty());
    for (auto [folder, bytes] :
         {std::pair{"bigadlandscape", landscape}, std::pair{"bigadportrait", portrait}}) {
        auto put = client->Put(("/admin/images/" + std::string(folder) + "/com.demo.big.jpg").c_str(),
                               Admin(), bytes, "image/jpeg");
        ASSERT_TRUE(put);
        ASSERT_EQ(put->status, 200) << put->body;
    }
    // Same name in two folders: two different pictures.
    auto a = client->Get(Url("bigadlandscape", "com.demo.big").c_str());
    auto b = client->Get(Url("bigadportrait", "com.demo.big").c_str());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->get_header_value("Content-Type"), "image/jpeg");
    // Byte for byte what was uploaded: the server doesn't encode the picture again.
    EXPECT_EQ(a->body, landscape);
    EXPECT_EQ(b->body, portrait);

    auto del = client->Delete("/admin/images/bigadlandscape/com.demo.big.jpg", Admin());
    ASSERT_TRUE(del);
    EXPECT_EQ(Json(del)["deleted"], true);
    auto gone = client->Get(Url("bigadlandscape", "com.demo.big").c_str());
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
}

TEST_P(ServerImages, PicturesComeFromTheImagesFolderWhenTheDatabaseHasNone) {
    // Must outlive the requests below, since the server reads its files from this folder.
    testsupport::TempDir tmp{"images"};
    const std::filesystem::path& dir = tmp.path();
    std::filesystem::create_directories(dir / "icons");
    std::string icon = jjserver::MakeDemoJpeg(16, 16, "icon");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server can read it.
    std::ofstream(dir / "icons" / "com.demo.icon.jpg", std::ios::binary) << icon;
    // Bait at the top level of the folder, with a text the checks below can look for in any
    // answer.
    std::ofstream(dir / "secret.jpg", std::ios::binary) << "not for the host";

    auto options = Options();
    options.imagesDir = dir.string();
    StartServer(options);

    auto res = client->Get(Url("icons", "com.demo.icon").c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, icon);
    // A stored picture of the same name wins over the file.
    std::string stored = jjserver::MakeDemoJpeg(8, 8, "stored");
    ASSERT_EQ(client->Put("/admin/images/icons/com.demo.icon.jpg", Admin(), stored, "image/jpeg")->status,
              200);
    EXPECT_EQ(client->Get(Url("icons", "com.demo.icon").c_str())->body, stored);
    // Nothing outside FOLDER/PACKAGE.jpg below the folder is reachable, not even the top level that the
    // host answers for pictures of its own.
    for (const char* path :
         {"/mobilegames/datagames/imgads/secret.jpg", "/mobilegames/datagames/imgads/../secret.jpg",
          "/mobilegames/datagames/imgads/%2E%2E/secret.jpg",
          "/mobilegames/datagames/imgads/icons/..%2Fsecret.jpg"}) {
        auto escaped = client->Get(path);
        ASSERT_TRUE(escaped);
        // Asks for anything but 200, because the forms of the path may be refused at different
        // stages. The body is searched as well, so an error answer can't carry the file's text
        // either.
        EXPECT_NE(escaped->status, 200) << path;
        EXPECT_EQ(escaped->body.find("not for the host"), std::string::npos) << path;
    }
}

TEST_P(ServerImages, MissingPicturesAre404AndUnsafeNamesAre400) {
    struct Case {
        std::string path;
        int status;
    };
    // A well-formed name without a picture is 404; a name with a space, a zero byte, a semicolon
    // or a leading dot is 400. The empty id is the exception among odd names and counts as
    // missing.
    std::vector<Case> cases = {
        {Url("icons", "com.never.uploaded"), 404},
        {Url("icons", ""), 404}, // a record with an empty advert name asks for ".jpg"
        {Url("no%20such", "com.a"), 400},
        {Url("icons", "com.a%00b"), 400},
        {Url("icons", ".hidden"), 400},
        {Url("icons", "com.a%3Bdrop"), 400},
    };
    for (const auto& c : cases) {
        auto res = client->Get(c.path.c_str());
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        EXPECT_TRUE(Json(res).contains("error")) << c.path << ": " << res->body;
    }
}

TEST_P(ServerImages, UploadsThatAreNotJpegPicturesAreRefused) {
    // Eight bytes of PNG signature and four more characters make the length of 12.
    std::string png("\x89PNG\r\n\x1a\n0000", 12);
    // All three bodies claim to be image/jpeg, so the refusal has to come from the bytes.
    for (const std::string& body : {std::string(), std::string("hello"), png}) {
        auto res = client->Put("/admin/images/icons/com.a.jpg", Admin(), body, "image/jpeg");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    // The picture is valid here, so the 400 is for the empty name. Reading that same name is
    // answered 404 instead.
    auto badName =
        client->Put("/admin/images/icons/.jpg", Admin(), jjserver::MakeDemoJpeg(4, 4, "x"), "image/jpeg");
    ASSERT_TRUE(badName);
    EXPECT_EQ(badName->status, 400);
}

TEST_P(ServerImages, LinksInTheImagesFolderAreNeverFollowed) {
    testsupport::TempDir tmp{"links"};
    const std::filesystem::path& base = tmp.path();
    // Beside the images folder and not in it, so a link is the one way from there to this file.
    auto dir = base / "images", outside = base / "outside";
    std::filesystem::create_directories(dir / "icons");
    std::filesystem::create_directories(outside);
    // Starts like a JPEG, so a glance at the first bytes would not be enough to keep it from being
    // served.
    std::string secret = "\xFF\xD8\xFF\xE0 not for the host";
    std::ofstream(outside / "com.secret.jpg", std::ios::binary) << secret;
    std::string inside = jjserver::MakeDemoJpeg(8, 8, "inside");
    std::ofstream(dir / "icons" / "com.real.jpg", std::ios::binary) << inside;
    std::filesystem::create_symlink("/etc/passwd", dir / "icons" / "x.jpg");
    std::filesystem::create_symlink(outside / "com.secret.jpg", dir / "icons" / "com.secret.jpg");
    // Here the folder is the link and the file in it is a regular one, so checking just the last
    // part of the path would miss it.
    std::filesystem::create_symlink(outside, dir / "linked");
    // Points to a picture that is itself served, so a refusal can only be due to the link and not
    // to where it leads.
    std::filesystem::create_symlink(dir / "icons" / "com.real.jpg", dir / "icons" / "com.alias.jpg");

    auto options = Options();
    options.imagesDir = dir.string();
    StartServer(options);
    // The ordinary file has to work first; otherwise the 404s below could simply mean that the
    // folder isn't in use.
    EXPECT_EQ(client->Get(Url("icons", "com.real").c_str())->body, inside);
    for (auto [folder, id] : {std::pair{"icons", "x"}, std::pair{"icons", "com.secret"},
                              std::pair{"linked", "com.secret"}, std::pair{"icons", "com.alias"}}) {
        auto res = client->Get(Url(folder, id).c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << folder << "/" << id;
        EXPECT_EQ(res->body.find("not for the host"), std::string::npos);
        EXPECT_EQ(res->body.find("root:"), std::string::npos);
    }
}

JJ_ON_EVERY_STORE(ServerImages);

} // namespace
