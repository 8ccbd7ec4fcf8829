// SPDX-License-Identifier: MIT
#pragma once
// The whole app with the publisher services aimed at a server on loopback: the reference publisher-server
// (seeded with the demo rows and pictures) or a small scripted one whose answers a test chooses.
#include "platform/net/ImageDecode.h"
#include "platform/net/LoopbackServer.h"
#include "platform/sdk/CloudServer.h"
#include "publisher/VexoInHouseAds.h"
#include "publisher/VexoSettings.h"
#include "server/PublisherServer.h"
#include "support/AppFixture.h"

#include <httplib.h>
#include <memory>
#include <string>
#include <vector>

namespace pubtest {

// Hears every settings message, after the publisher's own listeners.
class SettingsEar : public eng::Component {
    JJ_COMPONENT(SettingsEar)
public:
    std::vector<std::string> heard;
    void OnEnabled() override {
        eng::Ref<SettingsEar> self(this);
        VexoSettings::GameSettingsFetchNotifies(world()).Add(*this, "Heard", [self](const std::string& m) {
            if (self) self->heard.push_back(m);
        });
    }
    void OnDisabled() override { VexoSettings::GameSettingsFetchNotifies(world()).Remove(*this, "Heard"); }
};

class PublisherTest : public testsupport::AppFixture {
protected:
    // Installation settings aimed at `base` ("http://127.0.0.1:PORT"), then start on `scene`.
    void StartAt(const std::string& base, nlohmann::json extra = nlohmann::json::object(),
                 std::optional<std::string> scene = std::string("Menu")) {
        nlohmann::json cfg = {{"gameSettingsLink", base + "/vexo/mobile/"},
                              {"imglink", base + "/mobilegames/datagames/imgads/"},
                              {"remoteConfigUrl", base}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cfg[it.key()] = it.value();
        nlohmann::json answer = Send({{"cmd", "config"}, {"set", cfg}});
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        Start(scene);
        eng::SceneObject* o = world().CreateObject("SettingsEar");
        o->surviveSceneLoads = true;
        ear = o->AddComponent<SettingsEar>();
    }
    // Runs frames until `done` holds (real sockets are waited on; at most 10 s of wall time).
    bool Pump(const std::function<bool()>& done) { return sdktest::PumpUntil(world(), done); }
    bool PumpUntilHeard() {
        return Pump([this] { return ear && !ear->heard.empty(); });
    }
    VexoInHouseAds& inHouse() { return *VexoInHouseAds::instance(world()).Get(); }
    nlohmann::json Call(const std::string& component, const std::string& method,
                        nlohmann::json args = nlohmann::json::array()) {
        return Send({{"cmd", "call"}, {"component", component}, {"method", method}, {"args", args}});
    }
    std::vector<std::string> Opened() {
        std::vector<std::string> out;
        const nlohmann::json answer = Send({{"cmd", "opened"}}); // kept: the loop reads into it
        for (const auto& u : answer["opened"])
            out.push_back(u.get<std::string>());
        return out;
    }

    eng::Ref<SettingsEar> ear;
};

// The reference server in this process, with the demo rows and pictures.
class DemoServer {
public:
    static constexpr const char* kAdminToken = "publisher-test-admin";
    DemoServer() {
        jjserver::ServerOptions options;
        options.port = 0;
        options.seedDemo = true;
        options.adminToken = kAdminToken;
        options.logRequests = false;
        server = std::make_unique<jjserver::PublisherServer>(options);
        auto start = server->Start();
        started = start.ok();
        EXPECT_TRUE(testsupport::Succeeded(start));
    }
    std::string BaseUrl() const { return server->BaseUrl(); }
    void PutSettings(const nlohmann::json& row) {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Put("/admin/settings", {{"Authorization", std::string("Bearer ") + kAdminToken}},
                              row.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    std::unique_ptr<jjserver::PublisherServer> server;
    bool started = false;
};

} // namespace pubtest
