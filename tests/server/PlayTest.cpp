// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "server/PublisherServer.h"
#include "support/ResultAssert.h"
#include "support/TempDir.h"

namespace {

// The browser build at /play/ beside the services, and CORS answers for the configured origins only.
class ServerPlay : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so the client can be built from BaseUrl() only
    // after Start() has succeeded.
    void SetUp() override {
        std::ofstream(dir.path() / "index.html") << "<!doctype html>page";
        // The length is given because the first byte is zero: a plain C string would end there and
        // the file would be empty.
        std::ofstream(dir.path() / "joltjar.wasm", std::ios::binary) << std::string("\0asm", 4);
        // This file lies beside the served folder, not in it, and holds the word that no answer
        // may contain.
        std::ofstream(dir.path().parent_path() / (dir.path().filename().string() + "-secret")) << "secret";
        jjserver::ServerOptions options;
        options.port = 0;
        options.logRequests = false;
        options.playDir = dir.path().string();
        options.corsOrigins = {"https://portal.example.com"};
        server = std::make_unique<jjserver::PublisherServer>(options);
        ASSERT_TRUE(testsupport::Succeeded(server->Start()));
        client = std::make_unique<httplib::Client>(server->BaseUrl());
    }
    void TearDown() override {
        // The folder's own cleanup does not cover a file beside it, so it is removed here, while
        // dir still knows its name.
        std::filesystem::remove(dir.path().parent_path() / (dir.path().filename().string() + "-secret"));
    }
    // Declared first and so destroyed last: the client and the server are gone before the folder
    // object is.
    testsupport::TempDir dir{"play"};
    std::unique_ptr<jjserver::PublisherServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ServerPlay, TheBuildsFilesAreServedByNameWithTheirTypesAndNothingOutsideIt) {
    struct Case {
        const char* path;
        int status;
        const char* type;
    };
    // Rows with 404 leave the type empty because it is compared for 200 alone. %2e is an encoded
    // dot and %2f an encoded slash, so the climbing paths are tried in both spellings.
    for (const Case c :
         {Case{"/play/", 200, "text/html; charset=utf-8"},
          Case{"/play/index.html", 200, "text/html; charset=utf-8"},
          Case{"/play/joltjar.wasm", 200, "application/wasm"}, Case{"/play/missing.js", 404, ""},
          Case{"/play/..", 404, ""}, Case{"/play/%2e%2e", 404, ""}, Case{"/play/.hidden", 404, ""},
          Case{"/play/..%2fplay-secret", 404, ""}}) {
        auto res = client->Get(c.path);
        // The result is empty when no response arrived, so this must stop the test before res is
        // dereferenced.
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
        }
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << c.path;
    }
    auto wasm = client->Get("/play/joltjar.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->body, std::string("\0asm", 4));
    // The client does not follow redirects by default, so the 301 itself is seen. The final slash
    // matters to a browser: relative addresses in the page resolve against /play/ with it, but
    // against / without it.
    auto bare = client->Get("/play");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 301);
    EXPECT_EQ(bare->get_header_value("Location"), "/play/");
}

TEST_F(ServerPlay, OnlyTheConfiguredOriginsGetCorsAnswers) {
    auto allowed = client->Get("/health", {{"Origin", "https://portal.example.com"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://portal.example.com");
    // Vary tells caches that the answer depends on the Origin header, so one origin's copy is not
    // handed to another.
    EXPECT_EQ(allowed->get_header_value("Vary"), "Origin");
    // The second origin begins with the configured one, so comparing prefixes would wrongly accept
    // it. Browsers send "null" for origins they will not name.
    for (const char* origin : {"https://evil.example.com", "https://portal.example.com.evil.net", "null"}) {
        auto other = client->Get("/health", {{"Origin", origin}});
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin")) << origin;
    }
    // What a browser asks before a cross-origin POST whose content type needs permission.
    const httplib::Headers preflight = {{"Origin", "https://portal.example.com"},
                                        {"Access-Control-Request-Method", "POST"},
                                        {"Access-Control-Request-Headers", "content-type"}};
    auto ok = client->Options("/vexo/mobile/db/getgamesettings.php", preflight);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 204);
    EXPECT_EQ(ok->get_header_value("Access-Control-Allow-Origin"), "https://portal.example.com");
    EXPECT_NE(ok->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    auto refused =
        client->Options("/vexo/mobile/db/getgamesettings.php",
                        {{"Origin", "https://evil.example.com"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->status, 204);
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
}

} // namespace
