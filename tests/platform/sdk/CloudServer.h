// SPDX-License-Identifier: MIT
#pragma once
// The publisher server on a free loopback port with an in-memory database, for tests of the cloud stand-in,
// and a way to set what its remote configuration serves.

#include "platform/core/World.h"
#include "server/PublisherServer.h"
#include "support/ClosedPort.h"
#include "support/ResultAssert.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace sdktest {

class CloudServer {
public:
    static constexpr const char* kAdminToken = "cloud-test-admin";

    CloudServer() {
        jjserver::ServerOptions options;
        options.port = 0;
        options.adminToken = kAdminToken;
        options.logRequests = false;
        server_ = std::make_unique<jjserver::PublisherServer>(options);
        auto started = server_->Start();
        started_ = started.ok();
        EXPECT_TRUE(testsupport::Succeeded(started));
    }

    bool started() const { return started_; }
    std::string BaseUrl() const { return server_->BaseUrl(); }
    void Stop() { server_->Stop(); }

    // Replaces the remote configuration the server serves to `packageId`.
    void Serve(const std::string& packageId, const nlohmann::json& settings) {
        httplib::Client client("127.0.0.1", server_->Port());
        nlohmann::json body = {{"packageId", packageId}, {"settings", settings}};
        auto res =
            client.Put("/admin/remote-config", {{"Authorization", std::string("Bearer ") + kAdminToken}},
                       body.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

private:
    std::unique_ptr<jjserver::PublisherServer> server_;
    bool started_ = false;
};

// Runs frames until `done` holds, waiting in real time between them for the server's answers (bounded:
// 10 s of wall time).
inline bool PumpUntil(eng::World& world, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An address on loopback where nothing listens and nothing else can: connections are refused at once.
inline std::string ClosedAddress() {
    return testsupport::ProcessClosedPort().BaseUrl();
}

} // namespace sdktest
