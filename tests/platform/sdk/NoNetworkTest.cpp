// SPDX-License-Identifier: MIT
// "No network" as every networked stand-in meets it: while the World's reachability is none each one fails
// at once with its own network error and sends nothing, and its next attempt once the network is back
// goes through.
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/World.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/FullScreenAd.h"
#include "support/RawHttpServer.h"
#include "tests/platform/sdk/CloudServer.h"

#include <gtest/gtest.h>

namespace {

const std::string kAdUnit = "ca-app-pub-1234567890123456/1234567890";

// One answer for every request: a sign-in and a configuration fetch each read their part of it.
std::string Answer() {
    const std::string body =
        R"({"playerId":"p1","accessToken":"t1","configs":{"settings":{"BannerAd":false}}})";
    // The length is taken from the body itself, so the JSON can be edited without breaking the
    // framing. Closing after each answer makes a client connect again for its next request, which
    // is why counting connections amounts to counting requests.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// How an attempt ended so far: nothing while it runs, then its error text ("" on success).
using Outcome = std::function<std::optional<std::string>()>;

// Shared by a callback, which writes it, and an Outcome, which polls it. An empty error means
// success only once done is true; before that it means nothing.
struct Result {
    bool done = false;
    std::string error;
};

// The lambda holds its own reference to the result, so a callback arriving many frames after the
// starting function returned still writes to live memory. Polling changes nothing and may be
// repeated.
Outcome Of(const std::shared_ptr<Result>& r) {
    return [r]() -> std::optional<std::string> {
        if (!r->done) return std::nullopt;
        return r->error;
    };
}

Outcome Of(const eng::CloudTask& task) {
    return [task]() -> std::optional<std::string> {
        if (!task.IsDone()) return std::nullopt;
        return task.error();
    };
}

// Code and message are joined by a space, so code 2 with "Network error" reads "2 Network error",
// the text the table looks for.
std::string Text(const eng::AdError& e) {
    return std::to_string(e.code) + " " + e.message;
}

// Works for any ad type whose static Load takes a unit, a request and this callback. The result
// exists before Load is called, so it makes no difference whether the callback runs inside Load or
// in a later frame.
template <class Ad> Outcome LoadFullScreen() {
    auto r = std::make_shared<Result>();
    Ad::Load(kAdUnit, {}, [r](std::shared_ptr<Ad> ad, std::optional<eng::LoadAdError> error) {
        r->done = true;
        // An error wins over an advert, and getting neither is recorded as "no advert", so a
        // silent null cannot pass for success.
        r->error = error ? Text(*error) : ad ? "" : "no advert";
    });
    return Of(r);
}

eng::ConsentRequestParameters Parameters() {
    eng::ConsentRequestParameters p;
    p.consentDebugSettings = eng::ConsentDebugSettings{eng::DebugGeography::EEA, {"HASH"}};
    return p;
}

// Takes the starting call as a function so that the update and the form share one way of
// recording; an absent FormError becomes the empty string, meaning success.
Outcome ConsentDone(std::function<void(eng::ConsentCallback)> call) {
    auto r = std::make_shared<Result>();
    call([r](std::optional<eng::FormError> e) {
        r->done = true;
        r->error = e ? e->ToString() : "";
    });
    return Of(r);
}

class NoNetwork : public ::testing::Test {
public: // the cases of the table act on the fixture from lambdas
    void SetUp() override { server.Answer(Answer()); }

    // A fresh launch whose cloud talks to the loopback server.
    void Launch() {
        // Views must go before the World they belong to. The assignment below builds the new World
        // first and only then destroys the previous one, so the two overlap briefly.
        views.clear();
        world = std::make_unique<eng::World>();
        cloud().Configure(server.Url(""), "com.test.jar");
    }
    void TearDown() override {
        views.clear();
        world.reset();
    }

    eng::CloudServices& cloud() { return world->Get<eng::CloudServices>(); }
    eng::ConsentPlatform& consent() { return world->Get<eng::ConsentPlatform>(); }
    // Changes only what the World reports. The loopback server keeps listening, so a service that
    // ignored this setting would still get through and show up in the connection count.
    void SetReachable(bool on) {
        world->Get<eng::AppService>().reachability =
            on ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
               : eng::NetworkReachability::NotReachable;
    }
    // Waits (in real time, for the sockets) for an attempt that must succeed.
    void Succeed(const eng::CloudTask& task) {
        // A failed ASSERT leaves only this helper, not its caller, so the test loop checks for
        // fatal failures after preparing a case.
        ASSERT_TRUE(sdktest::PumpUntil(*world, [&] { return task.IsDone(); }));
        ASSERT_EQ(task.error(), "");
    }

    Outcome LoadView(eng::AdSize size) {
        auto r = std::make_shared<Result>();
        auto view = eng::BannerView::Create(kAdUnit, size, eng::AdPosition::Bottom);
        // Both handlers are set before LoadAd, so an outcome reported during that call is not
        // missed.
        view->OnBannerAdLoaded = [r] { r->done = true; };
        view->OnBannerAdLoadFailed = [r](const eng::LoadAdError& e) { *r = {true, Text(e)}; };
        view->LoadAd({});
        // The returned Outcome holds only the result, so this list is what keeps the view alive
        // while its load runs.
        views.push_back(view);
        return Of(r);
    }

    // Declared before the World, and therefore destroyed after it, so the server outlasts the
    // services that talk to it.
    testsupport::RawHttpServer server;
    std::unique_ptr<eng::World> world;
    std::vector<std::shared_ptr<eng::BannerView>> views; // live as long as their World
};

TEST_F(NoNetwork, EachServiceFailsAtOnceWithItsNetworkErrorAndItsNextAttemptOnceOnlineSucceeds) {
    struct Case {
        const char* service;
        // Left empty when a service needs no setup; an empty function tests false and is skipped.
        std::function<void(NoNetwork&)> prepare; // online, before the network goes away
        std::function<Outcome(NoNetwork&)> attempt;
        std::string offlineError;  // a part of the error while the network is unreachable
        // Counts only connections made after prepare. It is 0 where the answer comes without the
        // server, as in the scripted cases.
        int connectionsWhenOnline; // what the attempt that succeeds opens at the server
    } cases[] = {
        {"interstitial load",
         {},
         [](NoNetwork&) { return LoadFullScreen<eng::InterstitialAd>(); },
         "2 Network error",
         0},
        {"rewarded load",
         {},
         [](NoNetwork&) { return LoadFullScreen<eng::RewardedAd>(); },
         "2 Network error",
         0},
        {"rewarded interstitial load",
         {},
         [](NoNetwork&) { return LoadFullScreen<eng::RewardedInterstitialAd>(); },
         "2 Network error",
         0},
        {"app-open load",
         {},
         [](NoNetwork&) { return LoadFullScreen<eng::AppOpenAd>(); },
         "2 Network error",
         0},
        {"banner load",
         {},
         [](NoNetwork& t) { return t.LoadView(eng::AdSize::Banner); },
         "2 Network error",
         0},
        {"medium rectangle load",
         {},
         [](NoNetwork& t) { return t.LoadView(eng::AdSize::MediumRectangle); },
         "2 Network error",
         0},
        {"consent information update",
         {},
         [](NoNetwork&) {
             return ConsentDone([](eng::ConsentCallback done) {
                 eng::ConsentInformation::Update(Parameters(), std::move(done));
             });
         },
         "Consent error 2: No internet connection",
         0},
        {"required consent form",
         [](NoNetwork& t) {
             t.consent().script.required = true;
             t.consent().script.answerAfter = 0;
             auto update = ConsentDone([](eng::ConsentCallback done) {
                 eng::ConsentInformation::Update(Parameters(), std::move(done));
             });
             // Gives the update at most five frames. If it is still running afterwards, update()
             // is nullopt, which differs from "", so the assertion catches both a stall and an
             // error.
             for (int i = 0; i < 5 && !update(); ++i)
                 t.world->Frame();
             ASSERT_EQ(update(), "");
         },
         [](NoNetwork&) {
             return ConsentDone([](eng::ConsentCallback done) {
                 eng::ConsentForm::LoadAndShowConsentFormIfRequired(std::move(done));
             });
         },
         "Consent error 2: No internet connection", 0},
        {"anonymous sign-in, scripted",
         [](NoNetwork& t) {
             t.cloud().script.servedConfig = nlohmann::json::object();
             t.Succeed(t.cloud().InitializeAsync());
         },
         [](NoNetwork& t) { return Of(t.cloud().SignInAnonymouslyAsync()); },
         std::string("Anonymous sign-in failed: ") + eng::kNoNetworkError, 0},
        {"anonymous sign-in over HTTP", [](NoNetwork& t) { t.Succeed(t.cloud().InitializeAsync()); },
         [](NoNetwork& t) { return Of(t.cloud().SignInAnonymouslyAsync()); },
         std::string("Anonymous sign-in failed: ") + eng::kNoNetworkError, 1},
        {"configuration fetch, scripted",
         [](NoNetwork& t) {
             t.cloud().script.servedConfig = nlohmann::json{{"BannerAd", false}};
             t.Succeed(t.cloud().InitializeAsync());
             t.Succeed(t.cloud().SignInAnonymouslyAsync());
         },
         [](NoNetwork& t) { return Of(t.cloud().FetchConfigsAsync({}, {})); },
         std::string("Remote configuration fetch failed: ") + eng::kNoNetworkError, 0},
        {"configuration fetch over HTTP",
         [](NoNetwork& t) {
             // Signing in here uses the server too, but before the count is taken, so the fetch
             // alone accounts for the expected 1.
             t.Succeed(t.cloud().InitializeAsync());
             t.Succeed(t.cloud().SignInAnonymouslyAsync());
         },
         [](NoNetwork& t) { return Of(t.cloud().FetchConfigsAsync({}, {})); },
         std::string("Remote configuration fetch failed: ") + eng::kNoNetworkError, 1},
        {"HTTP request",
         {},
         [](NoNetwork& t) {
             auto request = t.world->Get<eng::HttpService>().client().Get(t.server.Url("/x"));
             return Outcome([request]() -> std::optional<std::string> {
                 if (!request->IsDone()) return std::nullopt;
                 // Either kind of failure yields the request's error text; otherwise the empty
                 // string marks success.
                 return request->IsNetworkError() || request->IsHttpError() ? request->Error() : "";
             });
         },
         eng::kNoNetworkError,
         1},
    };
    for (const auto& c : cases) {
        Launch();
        if (c.prepare) c.prepare(*this);
        // Ends the whole test, since a half-prepared service would give misleading results.
        if (HasFatalFailure()) return;
        SetReachable(false);
        // The server is shared by all cases, so its total keeps growing and only the difference
        // matters: with 3 before and 4 at the end, the case opened 1.
        const int before = server.Connections();

        Outcome offline = c.attempt(*this);
        // The outcome is polled before each frame, so an attempt that failed within its own call
        // needs none.
        for (int frame = 0; frame < 3 && !offline(); ++frame) // at once: no latency, no time-out
            world->Frame();
        if (!offline()) {
            ADD_FAILURE() << c.service << ": still running while offline";
            // Goes on to the next case, which starts from a fresh World, so one failing service
            // does not hide the others.
            continue;
        }
        EXPECT_NE(offline()->find(c.offlineError), std::string::npos) << c.service << ": " << *offline();

        // The second attempt runs in the same World, so it also shows that the offline failure
        // left nothing behind that blocks a new one.
        SetReachable(true);
        Outcome online = c.attempt(*this);
        if (!sdktest::PumpUntil(*world, [&] { return online().has_value(); })) {
            ADD_FAILURE() << c.service << ": no answer online";
            continue;
        }
        EXPECT_EQ(*online(), "") << c.service;
        // The server saw only the attempt made online: the one made offline never connected.
        EXPECT_EQ(server.Connections() - before, c.connectionsWhenOnline) << c.service;
    }
}

} // namespace
