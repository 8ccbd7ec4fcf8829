// SPDX-License-Identifier: MIT
#pragma once
// A headless World with the installation defaults, the ads SDK stand-ins and in-memory stored settings that
// outlive the World (so a test can launch the app twice). The cloud is scripted to serve an empty
// configuration unless a test points it at a server. The log is captured.

#include "ads/AD_Wrapper.h"
#include "ads/AdsSetup.h"
#include "ads/FakeLoading.h"
#include "ads/GDPRAndATT.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/RemoteConfigHandler.h"
#include "app/AppConfig.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "support/ClosedPort.h"
#include "support/ResultAssert.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace adstest {

class AdsTest : public ::testing::Test {
public: // the cases of a table act on the fixture from lambdas
    void SetUp() override {
        eng::Log::SetCapture(true);
        eng::Log::TakeCaptured();
        store_ = eng::SettingsStore::InMemory();
        eng::StoredSettings::SetCurrent(store_.get());
        Launch();
    }
    void TearDown() override {
        world_.reset();
        eng::StoredSettings::SetCurrent(nullptr);
        eng::Log::TakeCaptured();
        eng::Log::SetCapture(false);
    }

    // A fresh launch of the app: a new World on the same stored settings, no ads objects yet.
    void Launch() {
        world_.reset();
        world_ = std::make_unique<eng::World>();
        world_->Get<eng::AppService>().config = eng::Config(testsupport::DefaultsWithClosedServices());
        ads::Register(*world_);
        cloud().script.servedConfig = nlohmann::json::object();
        for (eng::AdFormat f : eng::kAllAdFormats)
            network().Script(f).latency = 0.1;
    }

    void Configure(const nlohmann::json& overrides) {
        ASSERT_TRUE(testsupport::Succeeded(world_->Get<eng::AppService>().config.Apply(overrides)));
    }
    const eng::Config& config() { return world_->Get<eng::AppService>().config; }

    // The ad stack without the consent flow, as the app builds it.
    void CreateStack() {
        controller = ads::CreateController(*world_, config());
        switches = ads::CreateSwitches(*world_, config());
        facade = ads::CreateFacade(*world_, config());
    }
    // Initialises the ad network through the façade and waits for the preloads.
    void InitializeAds() {
        facade->InitializeADS();
        ASSERT_TRUE(RunUntil([&] { return facade->adsInitialized; }));
        ASSERT_TRUE(RunUntil([&] { return controller->interstitialAd && controller->rewardedAd; }));
        if (facade->showAppOpen) {
            ASSERT_TRUE(RunUntil([&] { return controller->appOpenAd != nullptr; }));
        }
    }

    eng::World& world() { return *world_; }
    eng::SimulatedAdNetwork& network() { return world_->Get<eng::SimulatedAdNetwork>(); }
    eng::CloudServices& cloud() { return world_->Get<eng::CloudServices>(); }
    eng::ConsentPlatform& consent() { return world_->Get<eng::ConsentPlatform>(); }
    eng::FirebaseService& firebase() { return world_->Get<eng::FirebaseService>(); }
    void SetOnline(bool online) {
        world_->Get<eng::AppService>().reachability =
            online ? eng::NetworkReachability::ReachableViaCarrierDataNetwork
                   : eng::NetworkReachability::NotReachable;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world_->Frame();
        }
        return done();
    }

    // Log lines from `mark` on (a mark is the count of lines captured so far).
    static size_t Mark() { return eng::Log::Captured().size(); }
    static std::vector<std::string> LinesSince(size_t mark) {
        std::vector<std::string> out;
        const auto& all = eng::Log::Captured();
        for (size_t i = mark; i < all.size(); ++i)
            out.push_back(all[i].text);
        return out;
    }
    static int CountSince(size_t mark, const std::string& line) {
        auto lines = LinesSince(mark);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static bool LoggedSince(size_t mark, const std::string& part, eng::LogLevel level) {
        const auto& all = eng::Log::Captured();
        for (size_t i = mark; i < all.size(); ++i)
            if (all[i].level == level && all[i].text.find(part) != std::string::npos) return true;
        return false;
    }
    static bool ErrorSince(size_t mark, const std::string& part) {
        return LoggedSince(mark, part, eng::LogLevel::Error);
    }
    static bool WarningSince(size_t mark, const std::string& part) {
        return LoggedSince(mark, part, eng::LogLevel::Warning);
    }
    // Whether `lines` holds `expected` in this order (other lines may come between).
    static bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
        auto it = lines.begin();
        for (const auto& e : expected) {
            it = std::find(it, lines.end(), e);
            if (it == lines.end()) return false;
            ++it;
        }
        return true;
    }

    GoogleAdMobController_Single* controller = nullptr;
    RemoteConfigHandler* switches = nullptr;
    AD_Wrapper* facade = nullptr;

private:
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<eng::World> world_;
};

} // namespace adstest
