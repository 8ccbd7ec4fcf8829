// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "server/PublisherServer.h"

namespace jjtest {

inline constexpr const char* TestAdminToken = "test-admin-7f3c";

// A publisher server in this process on a free loopback port, with an in-memory database and admin
// endpoints open to TestAdminToken, plus a plain HTTP client aimed at it.
class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override { StartServer(Options()); }

    static jjserver::ServerOptions Options() {
        jjserver::ServerOptions options;
        options.port = 0;
        options.adminToken = TestAdminToken;
        options.logRequests = false;
        return options;
    }

    void StartServer(jjserver::ServerOptions options) {
        client.reset();
        server = std::make_unique<jjserver::PublisherServer>(std::move(options));
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(10, 0);
    }

    httplib::Headers Admin() const { return {{"Authorization", std::string("Bearer ") + TestAdminToken}}; }

    // PUT of a JSON body to an admin endpoint; fails the test unless it answers 200.
    void AdminPut(const std::string& path, const std::string& json) {
        auto res = client->Put(path.c_str(), Admin(), json, "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << path << ": " << res->body;
    }

    httplib::Result PostForm(const std::string& path, const httplib::Params& fields) {
        return client->Post(path.c_str(), fields);
    }

    static nlohmann::json Json(const httplib::Result& res) {
        return nlohmann::json::parse(res->body, nullptr, false);
    }

    std::unique_ptr<jjserver::PublisherServer> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace jjtest
