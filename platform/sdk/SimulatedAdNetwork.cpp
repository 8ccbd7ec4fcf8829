// SPDX-License-Identifier: MIT
#include "platform/sdk/SimulatedAdNetwork.h"

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/MainThreadDispatcher.h"

#include <algorithm>

namespace eng {
namespace {
// The SDK's error codes, as far as this network reports them.
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNetworkError = 2;
// Reported for banners only; a full-screen load without fill completes with no error at all.
constexpr int kNoFill = 3;

// The format's numeric value is the index into the per-format arrays, which hold six entries each.
// A format with a value above 5 needs larger arrays first.
size_t Slot(AdFormat format) {
    return static_cast<size_t>(format);
}
} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(World& world) : world_(world) {
    // Queued SDK work (loads, view changes) runs before this network's step in each frame.
    world.Get<MainThreadDispatcher>();
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

double SimulatedAdNetwork::Now() const {
    return world_.clock().unscaledTime();
}

bool SimulatedAdNetwork::Online() const {
    return world_.Get<AppService>().NetworkReachable();
}

// The option is read when the event is raised. Events already queued stay queued if it is switched
// on later, so a newer event can then reach the app before them.
void SimulatedAdNetwork::Raise(std::function<void()> event) {
    if (eventsOnMainThread_)
        event();
    else
        deferred_.push_back(std::move(event));
}

void SimulatedAdNetwork::RaiseOn(const std::shared_ptr<FullScreenAd>& ad,
                                 std::function<void(FullScreenAd&)> event) {
    // The advert is held weakly and tested at delivery, not when the event is raised. An event
    // waiting in the queue is dropped if the advert is destroyed or its last owner lets go before
    // the next frame.
    Raise([weak = std::weak_ptr<FullScreenAd>(ad), event = std::move(event)] {
        if (auto a = weak.lock(); a && !a->IsDestroyed()) event(*a);
    });
}

void SimulatedAdNetwork::RaiseOn(const std::shared_ptr<BannerView>& view,
                                 std::function<void(BannerView&)> event) {
    Raise([weak = std::weak_ptr<BannerView>(view), event = std::move(event)] {
        if (auto v = weak.lock(); v && !v->IsDestroyed()) event(*v);
    });
}

// ---------------------------------------------------------------- initialisation and the inspector

void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // The callback is not run here, even when the SDK is already up: OnStage answers all waiters.
    // A repeated call therefore gets its own status without starting anything again.
    if (onComplete) initWaiters_.push_back(std::move(onComplete));
    if (!initialized_) initializing_ = true;
}

void SimulatedAdNetwork::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed) {
    std::optional<AdInspectorError> error;
    // The scripted failure wins over the check for initialisation. The outcome is settled now,
    // even if the callback runs a frame later.
    if (inspectorError)
        error = AdInspectorError{kInternalError, *inspectorError};
    else if (!initialized_)
        error = AdInspectorError{kInternalError, "The ad inspector opens only once the SDK is initialised."};
    Raise([onClosed = std::move(onClosed), error] {
        if (onClosed) onClosed(error);
    });
}

// ---------------------------------------------------------------- loads

std::optional<LoadAdError> SimulatedAdNetwork::CheckAdUnit(const std::string& adUnitId) const {
    if (IsAdUnitIdForm(adUnitId)) return std::nullopt;
    return LoadAdError{kInvalidRequest,
                       "Invalid ad unit ID '" + adUnitId +
                           "': expected ca-app-pub- followed by 16 digits, a slash and 10 digits."};
}

SimulatedAdNetwork::PendingLoad SimulatedAdNetwork::Pending(const AdLoadScript& script) const {
    PendingLoad load;
    // The script is copied, so changing it afterwards affects new loads and not those in flight.
    // With latency 0.3, a load requested at 10.0 is due at 10.3; a negative latency counts as
    // zero. Even a load due at once waits for OnStage to collect it.
    load.script = script;
    load.offline = !Online();
    // A request that cannot leave the device fails at once, not after the network's latency.
    load.due = load.offline ? Now() : Now() + std::max(0.0, script.latency);
    return load;
}

std::optional<LoadAdError> SimulatedAdNetwork::LoadError(const PendingLoad& load,
                                                         const std::string& adUnitId) const {
    // The order decides which error is reported: a malformed ID comes before a lost network, and
    // that before the scripted error.
    if (auto invalid = CheckAdUnit(adUnitId)) return invalid;
    // Being offline at either end is enough. A load requested offline fails even if the network is
    // back by the time it completes.
    if (load.offline || !Online())
        return LoadAdError{kNetworkError, "Network error: the device has no network connection."};
    if (!load.script.error.empty()) return LoadAdError{kInternalError, load.script.error};
    return std::nullopt;
}

void SimulatedAdNetwork::LoadFullScreen(std::shared_ptr<FullScreenAd> ad, FullScreenLoaded done) {
    // Counts the request whatever its outcome. The pending entry then owns the advert, so it stays
    // alive until the load completes.
    ++loadsRequested_[Slot(ad->format())];
    PendingLoad load = Pending(Script(ad->format()));
    load.ad = std::move(ad);
    load.done = std::move(done);
    pending_.push_back(std::move(load));
}

// Ends a load in one of three ways: no advert with an error, no advert without one (no fill), or
// the loaded advert. Only the last marks the advert as loaded and counts as filled.
void SimulatedAdNetwork::CompleteLoad(PendingLoad& load) {
    auto ad = load.ad;
    std::optional<LoadAdError> error = LoadError(load, ad->adUnitId());
    auto done = std::move(load.done);
    if (error) {
        Raise([done, error] { done(nullptr, error); });
        return;
    }
    if (!load.script.fill) {
        Raise([done] { done(nullptr, std::nullopt); });
        return;
    }
    ad->loaded_ = true;
    ++loadsFilled_[Slot(ad->format())];
    ad->loadedAt_ = Now();
    // Expiry counts from completion, not from the request. A load completing at 10.3 with an
    // expiry of 60 seconds gives 70.3, and from that moment on the advert is refused.
    if (load.script.expireAfter) ad->expiresAt_ = Now() + *load.script.expireAfter;
    // The list holds weak references so it keeps no advert alive; dropping the dead ones on each
    // load keeps it short. New adverts go to the end, which RaisePaid relies on to find the
    // newest.
    std::erase_if(liveAds_, [](const std::weak_ptr<FullScreenAd>& w) { return w.expired(); });
    liveAds_.push_back(ad);
    // The queued event owns the advert. Without that, nothing else might hold it until the app
    // receives it.
    Raise([done, ad] { done(ad, std::nullopt); });
}

int SimulatedAdNetwork::LoadsInFlight(AdFormat format) const {
    return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [&](const PendingLoad& p) {
        if (p.ad) return p.ad->format() == format;
        // A banner load overtaken by a newer one stays in the list until it is due but is not
        // counted. After two quick loads of one view, the sequence number is 2 and only the second
        // matches.
        auto v = p.view.lock();
        return v && v->format() == format && v->loadSeq_ == p.viewSeq && !v->IsDestroyed();
    }));
}

// ---------------------------------------------------------------- full-screen shows

bool SimulatedAdNetwork::CanShow(const FullScreenAd& ad) const {
    // Looks at the advert alone, not at the screen: ShowFullScreen can still refuse it because
    // another advert is showing.
    if (!ad.loaded_ || ad.shown_ || ad.destroyed_) return false;
    return !(ad.expiresAt_ && Now() >= *ad.expiresAt_);
}

void SimulatedAdNetwork::FailShow(const std::shared_ptr<FullScreenAd>& ad, std::string message) {
    RaiseOn(ad, [error = AdError{kInternalError, std::move(message)}](FullScreenAd& a) {
        if (a.OnAdFullScreenContentFailed) a.OnAdFullScreenContentFailed(error);
    });
}

void SimulatedAdNetwork::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad,
                                        std::function<void(const Reward&)> onReward) {
    ++showsRequested_[Slot(ad->format())];
    // Read at the time of the show, unlike the copy a load takes, so a show error or countdown
    // scripted after loading still applies.
    const AdLoadScript& script = Script(ad->format());
    const char* refusal = nullptr;
    // This refusal raises no event in the end, since RaiseOn skips destroyed advertisements'
    // handlers.
    if (ad->destroyed_)
        refusal = "The ad has been destroyed.";
    else if (!ad->loaded_)
        refusal = "The ad is not loaded.";
    else if (ad->shown_)
        refusal = "The ad has already been shown.";
    else if (ad->expiresAt_ && Now() >= *ad->expiresAt_)
        refusal = "The ad has expired.";
    else if (showing_)
        refusal = "Another full-screen ad is already showing.";
    // A refusal does not spend the advert. One turned away because another was showing can be
    // shown later.
    if (refusal) return FailShow(ad, refusal);
    ad->shown_ = true; // an advert is spent by its show, also by one that fails
    if (!script.showError.empty()) return FailShow(ad, script.showError);

    // Set before the events below, whose handlers may run at once and ask what is on screen. It
    // owns the advert, so the app may let go of it during the show.
    showing_ = Showing{ad, std::move(onReward), Now(), std::max(0.0, script.countdown)};
    ++impressions_[Slot(ad->format())];
    RaiseOn(ad, [](FullScreenAd& a) {
        if (a.OnAdFullScreenContentOpened) a.OnAdFullScreenContentOpened();
    });
    RaiseOn(ad, [](FullScreenAd& a) {
        if (a.OnAdImpressionRecorded) a.OnAdImpressionRecorded();
    });
}

void SimulatedAdNetwork::Release(FullScreenAd& ad) {
    // An advert on screen stays there until the person closes it (as the SDK's full-screen activity does),
    // and its last events still reach it; the destroy takes effect when it leaves the screen.
    if (showing_ && showing_->ad.get() == &ad) {
        showing_->released = true;
        return;
    }
    ad.destroyed_ = true;
}

std::optional<FullScreenAdView> SimulatedAdNetwork::OnScreen() const {
    if (!showing_) return std::nullopt;
    FullScreenAdView view;
    view.format = showing_->ad->format();
    // Shown at 20 with a countdown of 5, an advert has 3 seconds left at 22 and never less than
    // zero. An interstitial may be closed from 25 on; a rewarded one may be closed at 22 too, with
    // its reward still pending.
    view.countdownRemaining = std::max(0.0, showing_->shownAt + showing_->countdown - Now());
    view.rewardPending = IsRewardedFormat(view.format) && !showing_->rewarded;
    view.closeAllowed = IsRewardedFormat(view.format) || view.countdownRemaining <= 0;
    return view;
}

void SimulatedAdNetwork::GrantReward() {
    // Needs an advert on screen. The flag is set before the event is raised, and both callers test
    // it, so one show grants one reward.
    showing_->rewarded = true;
    auto onReward = showing_->onReward;
    // Callback and reward are copied into the event, because the show may be over and the script's
    // reward changed by the time it runs.
    RaiseOn(showing_->ad, [onReward, reward = reward](FullScreenAd&) {
        if (onReward) onReward(reward);
    });
}

bool SimulatedAdNetwork::UserClose() {
    auto view = OnScreen();
    if (!view || !view->closeAllowed) return false;
    auto ad = std::move(showing_->ad);
    const bool released = showing_->released;
    // The screen is freed before the event is raised, so a close handler that runs at once can
    // show the next advert without being refused.
    showing_.reset();
    // Held here until delivered: an advert the app let go of while on screen still hears its close.
    Raise([ad, released] {
        if (!ad->destroyed_ && ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
        // Carries out the destroy that Release put off. It must follow the handler, or the test
        // above would silence the close.
        if (released) ad->destroyed_ = true;
    });
    return true;
}

bool SimulatedAdNetwork::UserEarnReward() {
    if (!showing_ || !IsRewardedFormat(showing_->ad->format())) return false;
    // The reward goes first. A close carries out a postponed destroy, and a reward event queued
    // behind it would then be dropped.
    if (!showing_->rewarded) GrantReward();
    return UserClose();
}

bool SimulatedAdNetwork::UserClick() {
    if (!showing_) return false;
    RaiseOn(showing_->ad, [](FullScreenAd& a) {
        if (a.OnAdClicked) a.OnAdClicked();
    });
    world_.Get<AppService>().OpenURL(clickUrl);
    return true;
}

// Works like UserClose but ignores the countdown. The impression already counted stays, and the
// advert remains spent.
bool SimulatedAdNetwork::FailOnScreen(std::string message) {
    if (!showing_) return false;
    auto ad = std::move(showing_->ad);
    const bool released = showing_->released;
    showing_.reset();
    Raise([ad, released, error = AdError{kInternalError, std::move(message)}] {
        if (!ad->destroyed_ && ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(error);
        if (released) ad->destroyed_ = true;
    });
    return true;
}

bool SimulatedAdNetwork::RaisePaid(AdFormat format, AdValue value) {
    if (format == AdFormat::Banner || format == AdFormat::MediumRectangle) {
        // Searched from the back, as views are added at the end: the newest match gets the event.
        // It need not be visible, only alive and not destroyed.
        for (auto it = views_.rbegin(); it != views_.rend(); ++it)
            if (auto v = it->lock(); v && !v->IsDestroyed() && v->format() == format) {
                RaiseOn(v, [value](BannerView& b) {
                    if (b.OnAdPaid) b.OnAdPaid(value);
                });
                return true;
            }
        return false;
    }
    for (auto it = liveAds_.rbegin(); it != liveAds_.rend(); ++it)
        if (auto a = it->lock(); a && !a->IsDestroyed() && a->format() == format) {
            RaiseOn(a, [value](FullScreenAd& ad) {
                if (ad.OnAdPaid) ad.OnAdPaid(value);
            });
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- banners

void SimulatedAdNetwork::Track(const std::shared_ptr<BannerView>& view) {
    // Views are held weakly, so tracking one does not keep it alive. A destroyed view the app
    // still holds stays listed, and the searches skip it.
    std::erase_if(views_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    views_.push_back(view);
}

void SimulatedAdNetwork::LoadBanner(BannerView& view) {
    if (view.destroyed_) return;
    ++loadsRequested_[Slot(view.format())];
    PendingLoad load = Pending(Script(view.format()));
    load.view = view.weak_from_this();
    // Raising the view's number makes its earlier loads stale. If loads 1 and 2 are both in
    // flight, the first finds the view at 2 when it completes and ends without an event.
    load.viewSeq = ++view.loadSeq_;
    pending_.push_back(std::move(load));
}

void SimulatedAdNetwork::CompleteBannerLoad(PendingLoad& load) {
    auto view = load.view.lock();
    if (!view || view->destroyed_ || view->loadSeq_ != load.viewSeq)
        return; // replaced or destroyed meanwhile
    std::optional<LoadAdError> error = LoadError(load, view->adUnitId());
    // Unlike a full-screen load, a banner without fill fails with an error. A failure leaves
    // `loaded_` alone, so a view that loaded before still counts as loaded.
    if (!error && !load.script.fill) error = LoadAdError{kNoFill, "No fill."};
    if (error) {
        RaiseOn(view, [error = *error](BannerView& v) {
            if (v.OnBannerAdLoadFailed) v.OnBannerAdLoadFailed(error);
        });
        return;
    }
    view->loaded_ = true;
    ++loadsFilled_[Slot(view->format())];
    RaiseOn(view, [](BannerView& v) {
        if (v.OnBannerAdLoaded) v.OnBannerAdLoaded();
    });
    // Tested after the loaded event, whose handler may have hidden the view if it ran at once. A
    // view loaded while hidden records no impression, and showing it later adds none.
    if (!view->hidden_) ++impressions_[Slot(view->format())];
    if (!view->hidden_)
        RaiseOn(view, [](BannerView& v) {
            if (v.OnAdImpressionRecorded) v.OnAdImpressionRecorded();
        });
}

void SimulatedAdNetwork::HideBanner(BannerView& view) {
    view.hidden_ = true;
}
void SimulatedAdNetwork::ShowBanner(BannerView& view) {
    view.hidden_ = false;
}

void SimulatedAdNetwork::DestroyBanner(BannerView& view) {
    view.destroyed_ = true;
    // Makes any load in flight stale, so it ends silently when due.
    ++view.loadSeq_;
}

std::vector<BannerAdView> SimulatedAdNetwork::Banners() const {
    std::vector<BannerAdView> out;
    // Hidden and not yet loaded views are listed too, with their flags telling the renderer not to
    // draw them.
    for (const auto& w : views_)
        if (auto v = w.lock(); v && !v->IsDestroyed())
            out.push_back({v->format(), v->position(), v->size(), v->IsLoaded(), v->IsOnScreen(), "Test Ad"});
    return out;
}

bool SimulatedAdNetwork::UserClickBanner(AdFormat format) {
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (auto v = it->lock(); v && v->IsOnScreen() && v->format() == format) {
            // A click opens the advertiser's page over the app and returns to it.
            RaiseOn(v, [](BannerView& b) {
                if (b.OnAdClicked) b.OnAdClicked();
                if (b.OnAdFullScreenContentOpened) b.OnAdFullScreenContentOpened();
            });
            world_.Get<AppService>().OpenURL(clickUrl);
            // A separate event, raised after the address is opened, so handlers hear click and
            // opening first and the close last, whether they run at once or from the queue.
            RaiseOn(v, [](BannerView& b) {
                if (b.OnAdFullScreenContentClosed) b.OnAdFullScreenContentClosed();
            });
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- the frame

void SimulatedAdNetwork::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    // Events queued during the last frame reach the app now; those raised below wait (or not) by the option.
    auto batch = std::move(deferred_);
    // The queue is emptied before its events run. An event raised by one of these handlers goes
    // into the new queue and waits a frame, and the loop does not walk a list that is growing.
    deferred_.clear();
    for (auto& event : batch)
        event();

    if (initializing_) {
        initializing_ = false;
        initialized_ = true;
    }
    if (initialized_ && !initWaiters_.empty()) {
        InitializationStatus status;
        status.adapters["SimulatedAdNetwork"] = {true, "Simulated ad network: test adverts only"};
        // Taken out first for the same reason: a callback may call Initialize again, and that new
        // waiter is answered at the next stage.
        auto waiters = std::move(initWaiters_);
        initWaiters_.clear();
        for (auto& w : waiters)
            Raise([w, status] { w(status); });
    }

    const double now = Now();
    // Due loads leave the pending list before any completes, since a callback may start another
    // load and add to that list. Such a load waits for the next stage, even with zero latency.
    std::vector<PendingLoad> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Completes by due time, not by request order. If latencies of 0.5 and 0.1 both run out within
    // one slow frame, the second request completes first; equal times keep the order of request.
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingLoad& a, const PendingLoad& b) { return a.due < b.due; });
    for (auto& load : due) {
        if (load.ad)
            CompleteLoad(load);
        else
            CompleteBannerLoad(load);
    }

    // The reward comes by itself at the first input stage once the countdown is over, and the
    // advert stays up until closed. The `rewarded` test keeps later frames from granting it again.
    if (showing_ && IsRewardedFormat(showing_->ad->format()) && !showing_->rewarded &&
        now >= showing_->shownAt + showing_->countdown)
        GrantReward();
}

} // namespace eng
