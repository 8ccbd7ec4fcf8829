// SPDX-License-Identifier: MIT
#include "ads/GoogleAdMobController_Single.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/MobileAds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

using Controller = GoogleAdMobController_Single;

// Loads, shows and retires adverts and writes a log line for each step. The full-screen formats
// share LoadFullScreen, which queues the load, fills the format's slot and attaches handlers, or
// on failure books a retry that OnFrame carries out. Banner and medium rectangle share
// RequestView, which builds a new view per request and has no retry. Queued steps and advert
// handlers hold a Ref, so a late answer finds a living controller or does nothing. InitializeAds
// has to come before the requests, as it fills in the identifiers they read.
struct ads::AdLogLines {
    const char* request;
    const char* loadError;
    const char* noAd;
    const char* loaded;
    const char* opened;
    const char* closed;
    const char* impression;
    const char* click;
    const char* failedToShow;
    const char* paid;
};

namespace {
using Lines = ads::AdLogLines;

// The paid line keeps the pattern "{0} (currency: {1}, value: {2}" exactly, without a closing parenthesis.
std::string PaidLine(const char* label, const eng::AdValue& value) {
    // The value stays in micros, millionths of the currency unit. For USD and 1500 the line ends
    // in "(currency: USD, value: 1500".
    return std::string(label) + " (currency: " + value.currencyCode +
           ", value: " + std::to_string(value.valueMicros);
}

// A reward amount in the shortest decimal text that reads back as the same number ("10", "2.5").
std::string AmountText(double amount) {
    // Infinity and NaN have no shortest decimal text, so they go to std::to_string and print as
    // words such as "inf".
    return std::isfinite(amount) ? eng::ShortestText(amount) : std::to_string(amount);
}

nlohmann::json FullScreenState(const std::shared_ptr<eng::FullScreenAd>& ad) {
    if (!ad) return nullptr;
    return {{"held", true}, {"canShow", ad->CanShowAd()}};
}

nlohmann::json BannerState(const std::shared_ptr<eng::BannerView>& view) {
    if (!view) return nullptr;
    // nlohmann::json makes an object of the outer list because each inner list is a pair that
    // starts with a string. The size pair starts with a number and becomes an array, such as [300,
    // 250].
    return {{"position", eng::AdPositionName(view->position())},
            {"size", {view->size().width, view->size().height}},
            {"loaded", view->IsLoaded()},
            {"hidden", view->IsHidden()}};
}
} // namespace

void Controller::SlotState(eng::AdFormat format, nlohmann::json& out) const {
    switch (format) {
    case eng::AdFormat::AppOpen:
        out = FullScreenState(appOpenAd);
        break;
    case eng::AdFormat::Interstitial:
        out = FullScreenState(interstitialAd);
        break;
    case eng::AdFormat::Rewarded:
        out = FullScreenState(rewardedAd);
        break;
    case eng::AdFormat::RewardedInterstitial:
        out = FullScreenState(rewardedInterstitialAd);
        break;
    // Banner and medium rectangle are held as views, which ViewState reports.
    default:
        out = nullptr;
    }
}

void Controller::ViewState(bool mrec, nlohmann::json& out) const {
    out = BannerState(mrec ? mrecView : bannerView);
}

namespace {
// The texts match the fields of AdLogLines by position and share one type, so two swapped lines
// still compile and only show as wrong messages. Handlers keep a pointer to these objects, so they
// must stay constants that live as long as the program.
const Lines kInterstitial{"Requesting Interstitial ad.",
                          "Interstitial ad failed to load with error: ",
                          "Interstitial ad failed to load.",
                          "Interstitial ad loaded.",
                          "Interstitial ad opening.",
                          "Interstitial ad closed.",
                          "Interstitial ad recorded an impression.",
                          "Interstitial ad recorded a click.",
                          "Interstitial ad failed to show with error: ",
                          "Interstitial ad received a paid event."};
const Lines kRewarded{"Requesting Rewarded ad.",
                      "Rewarded ad failed to load with error: ",
                      "Rewarded ad failed to load.",
                      "Rewarded ad loaded.",
                      "Rewarded ad opening.",
                      "Rewarded ad closed.",
                      "Rewarded ad recorded an impression.",
                      "Rewarded ad recorded a click.",
                      "Rewarded ad failed to show with error: ",
                      "Rewarded ad received a paid event."};
const Lines kRewardedInterstitial{"Requesting Rewarded Interstitial ad.",
                                  "Rewarded interstitial ad failed to load with error: ",
                                  "Rewarded interstitial ad failed to load.",
                                  "Rewarded interstitial ad loaded.",
                                  "Rewarded interstitial ad opening.",
                                  "Rewarded interstitial ad closed.",
                                  "Rewarded interstitial ad recorded an impression.",
                                  "Rewarded interstitial ad recorded a click.",
                                  "Rewarded interstitial ad failed to show with error: ",
                                  "Rewarded interstitial ad received a paid event."};
const Lines kAppOpen{"Requesting App Open ad.",
                     "App open ad failed to load with error: ",
                     "App open ad failed to load.",
                     "App Open ad loaded. Please background the app and return.",
                     "App open ad opened.",
                     "App open ad closed.",
                     "App open ad recorded an impression.",
                     "App open ad recorded a click.",
                     "App open ad failed to show with error: ",
                     "App open ad received a paid event."};
} // namespace

Controller::GoogleAdMobController_Single() = default;
Controller::~GoogleAdMobController_Single() = default;

void Controller::OnCreated() {
    // The newest controller serves; one registered before goes.
    if (Controller* old = instance().Get(); old && old != this) world().Destroy(&old->sceneObject());
    instance() = this;
}

void Controller::OnDestroyed() {
    // A replaced controller gets here too, when the slot may already hold its successor, which
    // must stay registered.
    if (instance().Get() == this) instance() = nullptr;
}

void Controller::PrintStatus(const std::string& message) {
    eng::Log::Info(message);
}

// Hands the step a living controller when it runs; if the controller has gone by then, the step is
// dropped. Steps should use that argument and capture values, never this, which could dangle.
void Controller::Queue(std::function<void(Controller&)> step) {
    eng::MainThreadDispatcher::Post([self = eng::Ref<Controller>(this), step = std::move(step)] {
        if (Controller* c = self.Get()) step(*c);
    });
}

const std::string& Controller::ActiveAdUnitId(eng::AdFormat format) const {
    switch (format) {
    case eng::AdFormat::Banner:
        return bannerAd_ID;
    case eng::AdFormat::MediumRectangle:
        return mrecAd_ID;
    case eng::AdFormat::Interstitial:
        return interstitialAd_ID;
    case eng::AdFormat::Rewarded:
        return _rewarded_VideoAd_ID;
    case eng::AdFormat::RewardedInterstitial:
        return _rewarded_interstitialAd_ID;
    case eng::AdFormat::AppOpen:
        return appOpenAd_ID;
    }
    return appId;
}

// ---------------------------------------------------------------- initialisation

void Controller::InitializeAds(std::function<void()> onInit) {
    // Requests read these active identifiers, not the Android settings, so they are copied at
    // once, ahead of the queued start.
    appId = appId_Android;
    interstitialAd_ID = interstitialAd_ID_Android;
    _rewarded_interstitialAd_ID = _rewarded_interstitialAd_ID_Android;
    _rewarded_VideoAd_ID = _rewarded_VideoAd_ID_Android;
    bannerAd_ID = bannerAd_ID_Android;
    mrecAd_ID = mrecAd_ID_Android;
    appOpenAd_ID = appOpenAd_ID_Android;
    // onInit runs when the network answers, not when this method returns. It is never called if
    // the controller goes before the queued step runs; after that the answer no longer depends on
    // the controller.
    Queue([onInit = std::move(onInit)](Controller&) {
        eng::MobileAds::Initialize([onInit](const eng::InitializationStatus&) {
            if (onInit) onInit();
        });
    });
}

// ---------------------------------------------------------------- full-screen formats

template <class Ad>
void Controller::AttachFullScreenHandlers(Ad& ad, const ads::AdLogLines& lines,
                                          std::function<void(Controller&)> afterClose) {
    // The handlers live in the advert, which may outlast the controller, so each one tests the Ref
    // first.
    const eng::Ref<Controller> self(this);
    const Lines* l = &lines;
    ad.OnAdFullScreenContentOpened = [self, l] {
        if (Controller* c = self.Get()) {
            c->PrintStatus(l->opened);
            c->OnAdOpeningEvent.Invoke();
        }
    };
    // Listeners hear of the close first, then the format's follow-up runs: interstitial and
    // rewarded request the next advert, app-open calls the requester's callback. Rewarded
    // interstitial passes an empty function, hence the test.
    ad.OnAdFullScreenContentClosed = [self, l, afterClose = std::move(afterClose)] {
        if (Controller* c = self.Get()) {
            c->PrintStatus(l->closed);
            c->OnAdClosedEvent.Invoke();
            if (afterClose) afterClose(*c);
        }
    };
    ad.OnAdImpressionRecorded = [self, l] {
        if (Controller* c = self.Get()) c->PrintStatus(l->impression);
    };
    ad.OnAdClicked = [self, l] {
        if (Controller* c = self.Get()) c->PrintStatus(l->click);
    };
    ad.OnAdFullScreenContentFailed = [self, l](const eng::AdError& error) {
        if (Controller* c = self.Get()) c->PrintStatus(l->failedToShow + error.GetMessage());
    };
    ad.OnAdPaid = [self, l](const eng::AdValue& value) {
        if (Controller* c = self.Get()) c->PrintStatus(PaidLine(l->paid, value));
    };
}

// The one load path of the full-screen formats: Ad selects the SDK class and slot the member that
// holds the advert. With destroyBeforeLoading the slot is empty until the answer comes; without it
// the held advert stays until a new one replaces it, and also after a failed load.
template <class Ad>
void Controller::LoadFullScreen(eng::AdFormat format, const ads::AdLogLines& lines,
                                std::shared_ptr<Ad> Controller::*slot, bool destroyBeforeLoading,
                                std::function<void(Controller&)> afterClose) {
    PrintStatus(lines.request);
    retries_[static_cast<size_t>(format)].due.reset(); // this load stands for a pending retry
    // The identifier is the one active when the request is made, not when the queued load runs.
    std::string adUnitId = ActiveAdUnitId(format);
    const Lines* l = &lines;
    Queue([l, slot, destroyBeforeLoading, adUnitId, format,
           afterClose = std::move(afterClose)](Controller& owner) {
        // The slot is looked at when the step runs, as it may have changed since the request was
        // queued.
        if (destroyBeforeLoading && owner.*slot) {
            (owner.*slot)->Destroy();
            (owner.*slot).reset();
        }
        Ad::Load(adUnitId, owner.CreateAdRequest(),
                 [self = eng::Ref<Controller>(&owner), l, slot, format,
                  afterClose](std::shared_ptr<Ad> ad, std::optional<eng::LoadAdError> error) {
                     Controller* c = self.Get();
                     if (!c) return;
                     // An answer with neither an error nor an advert counts as a failure too and
                     // is retried.
                     if (error || !ad) {
                         c->PrintStatus(error ? l->loadError + error->GetMessage() : std::string(l->noAd));
                         return c->ScheduleRetry(format);
                     }
                     // Clears the failure count as well as the due time, so the next failure waits
                     // 5 s again instead of continuing from the last wait.
                     c->retries_[static_cast<size_t>(format)] = {};
                     c->PrintStatus(l->loaded);
                     c->*slot = ad;
                     // Only app-open adverts get an expiry here, counted from the end of the load
                     // and not from the request.
                     if constexpr (std::is_same_v<Ad, eng::AppOpenAd>)
                         c->appOpenExpireTime = c->world().clock().WallNow() + c->APPOPEN_TIMEOUT;
                     c->AttachFullScreenHandlers(*ad, *l, afterClose);
                 });
    });
}

namespace {
constexpr double kFirstRetrySeconds = 5, kLongestRetrySeconds = 60;
}

// The wait doubles with each failure in a row: 5, 10, 20, 40 s, then 60 s from the fifth on, where
// 80 is cut to the limit. The count goes back to zero only when a load succeeds.
void Controller::ScheduleRetry(eng::AdFormat format) {
    LoadRetry& r = retries_[static_cast<size_t>(format)];
    ++r.failures;
    // The exponent stops at 16, so a long run of failures cannot drive the power to infinity; the
    // 60 s limit applies long before that.
    const double wait =
        std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::pow(2.0, std::min(r.failures - 1, 16)));
    // OnFrame compares this with the same unscaled clock; both places must use one clock.
    r.due = world().clock().unscaledTime() + wait;
}

void Controller::OnFrame() {
    const double now = world().clock().unscaledTime();
    for (eng::AdFormat format : {eng::AdFormat::Interstitial, eng::AdFormat::Rewarded,
                                 eng::AdFormat::RewardedInterstitial, eng::AdFormat::AppOpen}) {
        LoadRetry& r = retries_[static_cast<size_t>(format)];
        if (r.due && eng::Clock::Reached(now, *r.due)) {
            // Cleared before the call: Retry requests nothing when an advert is already held, and
            // a due time left standing would then fire on each frame.
            r.due.reset();
            Retry(format);
        }
    }
}

// Checks the slot again, since an advert may have arrived after the failure. A request that goes
// out and fails books the next, longer wait.
void Controller::Retry(eng::AdFormat format) {
    switch (format) {
    case eng::AdFormat::Interstitial:
        return Request_Interstitials();
    case eng::AdFormat::Rewarded:
        return Request_RewardedAds();
    case eng::AdFormat::RewardedInterstitial:
        if (!IsRewardedInterstitialAdAvailable()) RequestAndLoadRewardedInterstitialAd();
        return;
    case eng::AdFormat::AppOpen:
        // The stored callback is passed on, so the close of an advert won by a retry still reaches
        // the first requester.
        if (!appOpenAd) RequestAndLoadAppOpen(appOpenClosed_);
        return;
    default:
        return;
    }
}

void Controller::Request_Interstitials() {
    // Keeps a ready advert, which the load below would destroy before asking for another.
    if (interstitialAd && interstitialAd->CanShowAd()) return;
    eng::Debug::Log("Request Interstitial");
    RequestAndLoadInterstitialAd();
}

void Controller::RequestAndLoadInterstitialAd() {
    LoadFullScreen(eng::AdFormat::Interstitial, kInterstitial, &Controller::interstitialAd, true,
                   [](Controller& c) { c.Request_Interstitials(); });
}

// A show that finds nothing ready is not remembered: it only starts a load, and that advert waits
// for the next call.
void Controller::ShowInterstitial() {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        interstitialAd->Show();
        return;
    }
    eng::Debug::Log("Load Interstitial");
    Request_Interstitials();
}

void Controller::Request_RewardedAds() {
    if (rewardedAd && rewardedAd->CanShowAd()) return;
    eng::Debug::Log("Request_rewardedAd");
    RequestAndLoadRewardedAd();
}

void Controller::RequestAndLoadRewardedAd() {
    LoadFullScreen(eng::AdFormat::Rewarded, kRewarded, &Controller::rewardedAd, false,
                   [](Controller& c) { c.Request_RewardedAds(); });
}

void Controller::ShowRewarded(std::function<void()> rewardCallback) {
    // A held advert that can no longer be shown (spent, expired) counts as not ready.
    if (rewardedAd && rewardedAd->CanShowAd()) {
        // The callback travels with this one show. When no advert is ready it is dropped, and the
        // load requested below does not bring it back.
        rewardedAd->Show([rewardCallback = std::move(rewardCallback)](const eng::Reward&) {
            if (rewardCallback) rewardCallback();
        });
        return;
    }
    eng::Debug::LogError("Rewarded ad is not ready yet.");
    Request_RewardedAds();
}

bool Controller::IsRewardedAdAvailable() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

// Loads without destroying the held advert, because ShowRewardedInterstitial asks for the next one
// right after Show, when the current one may still be on screen. With that request already out, no
// follow-up on close is passed.
void Controller::RequestAndLoadRewardedInterstitialAd() {
    LoadFullScreen(eng::AdFormat::RewardedInterstitial, kRewardedInterstitial,
                   &Controller::rewardedInterstitialAd, false, {});
}

void Controller::ShowRewardedInterstitial(std::function<void()> rewardCallback) {
    if (!rewardedInterstitialAd) {
        PrintStatus("Rewarded interstitial ad is not ready yet.");
        return;
    }
    rewardedInterstitialAd->Show([rewardCallback = std::move(rewardCallback)](const eng::Reward& reward) {
        eng::Log::Info("Rewarded interstitial granted a reward: " + AmountText(reward.amount));
        if (rewardCallback) rewardCallback();
    });
    RequestAndLoadRewardedInterstitialAd();
}

bool Controller::ShowRewardedInterstitialByName(std::span<const eng::Arg> args) {
    if (!args.empty()) return false;
    ShowRewardedInterstitial({});
    return true;
}

bool Controller::IsRewardedInterstitialAdAvailable() const {
    return rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd();
}

void Controller::RequestAndLoadAppOpen(std::function<void()> onAdClosed) {
    // Copied before the move below empties the parameter; Retry needs this copy.
    appOpenClosed_ = onAdClosed;
    LoadFullScreen(eng::AdFormat::AppOpen, kAppOpen, &Controller::appOpenAd, true,
                   [onAdClosed = std::move(onAdClosed)](Controller&) {
                       if (onAdClosed) onAdClosed();
                   });
}

// The expiry stays set after the advert is destroyed, so it says nothing without the slot test
// before it. The comparison is strict: at the exact moment of expiry the advert no longer counts
// as available.
bool Controller::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && appOpenExpireTime &&
           world().clock().WallNow() < *appOpenExpireTime;
}

void Controller::ShowAppOpen() {
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}

// Acts at once, so the slot is empty on return; the destroy calls for the two views are queued.
void Controller::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

// ---------------------------------------------------------------- banner and medium rectangle

void Controller::RequestAndShowBannerAd(eng::AdPosition position, eng::AdSize size) {
    sizeVarBanner = size;
    posVarBanner = position;
    PrintStatus("Requesting Banner ad.");
    RequestView(false, position, size);
}

void Controller::RequestAndShowMRECAd(eng::AdPosition position) {
    posVarMrec = position;
    PrintStatus("Requesting MREC ad.");
    RequestView(true, position, eng::AdSize::MediumRectangle);
}

// Each request replaces the view of its kind, so there is at most one banner and one medium
// rectangle, and a new position or size needs no change to an old view. The identifier, position
// and size are those of the moment of the request; the slot is read when the step runs.
void Controller::RequestView(bool mrec, eng::AdPosition position, eng::AdSize size) {
    std::string adUnitId = mrec ? mrecAd_ID : bannerAd_ID;
    Queue([mrec, position, size, adUnitId](Controller& owner) {
        // These references serve only this step. The handlers below run later, so they go through
        // the Ref and pick the flag anew.
        std::shared_ptr<eng::BannerView>& slot = mrec ? owner.mrecView : owner.bannerView;
        bool& shown = mrec ? owner.isMRECShown : owner.isBannerShown;
        if (slot) {
            slot->Destroy();
            slot.reset();
            shown = false; // a destroyed view is not on screen
        }
        slot = eng::BannerView::Create(adUnitId, size, position);
        const eng::Ref<Controller> self(&owner);
        const std::string kind = mrec ? "MREC ad" : "Banner ad";
        eng::BannerView& view = *slot;
        // The flag turns true on load, not on creation; HideBanner and HideMREC act only while it
        // is true.
        view.OnBannerAdLoaded = [self, kind, mrec] {
            if (Controller* c = self.Get()) {
                c->PrintStatus(kind + " loaded.");
                c->OnAdLoadedEvent.Invoke();
                (mrec ? c->isMRECShown : c->isBannerShown) = true;
            }
        };
        // Only reports: the failed view stays in its slot until a new request or a destroy call
        // removes it, and no retry is booked.
        view.OnBannerAdLoadFailed = [self, kind](const eng::LoadAdError& error) {
            if (Controller* c = self.Get()) {
                c->PrintStatus(kind + " failed to load with error: " + error.GetMessage());
                c->OnAdFailedToLoadEvent.Invoke();
            }
        };
        view.OnAdImpressionRecorded = [self, kind] {
            if (Controller* c = self.Get()) c->PrintStatus(kind + " recorded an impression.");
        };
        view.OnAdClicked = [self, kind] {
            if (Controller* c = self.Get()) c->PrintStatus(kind + " recorded a click.");
        };
        view.OnAdFullScreenContentOpened = [self, kind] {
            if (Controller* c = self.Get()) {
                c->PrintStatus(kind + " opening.");
                c->OnAdOpeningEvent.Invoke();
            }
        };
        view.OnAdFullScreenContentClosed = [self, kind] {
            if (Controller* c = self.Get()) {
                c->PrintStatus(kind + " closed.");
                c->OnAdClosedEvent.Invoke();
            }
        };
        // The capture stores the finished text inside the handler, so the pointer from c_str() is
        // valid whenever the event comes.
        view.OnAdPaid = [self, label = kind + " received a paid event."](const eng::AdValue& value) {
            if (Controller* c = self.Get()) c->PrintStatus(PaidLine(label.c_str(), value));
        };
        // Comes last, so the handlers are in place before the load can answer.
        view.LoadAd(owner.CreateAdRequest());
    });
}

// The view stays in its slot with its advert. Clearing the flag makes a second hide do nothing.
void Controller::HideBanner() {
    Queue([](Controller& c) {
        if (c.bannerView && c.isBannerShown) {
            c.bannerView->Hide();
            c.isBannerShown = false;
        }
    });
}

// Slot and flag are cleared in one step, so an empty slot never goes with a flag that says shown.
void Controller::DestroyBannerAd() {
    Queue([](Controller& c) {
        if (!c.bannerView) return;
        c.bannerView->Destroy();
        c.bannerView.reset();
        c.isBannerShown = false;
    });
}

// FakeLoading gets here through the façade when its screen is disabled; without a view on screen
// the step does nothing.
void Controller::HideMREC() {
    Queue([](Controller& c) {
        if (c.mrecView && c.isMRECShown) {
            c.mrecView->Hide();
            c.isMRECShown = false;
        }
    });
}

// With no view held the step ends at once, so repeated calls do no harm.
void Controller::DestroyMRECAd() {
    Queue([](Controller& c) {
        if (!c.mrecView) return;
        c.mrecView->Destroy();
        c.mrecView.reset();
        c.isMRECShown = false;
    });
}

// ---------------------------------------------------------------- the ad inspector

void Controller::OpenAdInspector() {
    PrintStatus("Opening Ad inspector.");
    // The callback captures nothing, so the result is logged even if the controller has gone by
    // then.
    eng::MobileAds::OpenAdInspector([](std::optional<eng::AdInspectorError> error) {
        if (error)
            eng::Log::Info("Ad inspector failed to open with error: " + error->message);
        else
            eng::Log::Info("Ad inspector opened successfully.");
    });
}

// ---------------------------------------------------------------- by name and inspection
