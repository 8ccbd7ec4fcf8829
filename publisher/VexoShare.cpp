// SPDX-License-Identifier: MIT
#include "publisher/VexoShare.h"

#include "kit/CallbacksController.h"
#include "kit/GameData.h"
#include "platform/app/Application.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/storage/StoredSettings.h"
#include "publisher/VexoBridge.h"

namespace {
// The limit itself counts as long: leaving at 10.0 and returning at 13.0 is enough, 12.9 is not.
constexpr float kAwayLongEnough = 3.0f; // seconds of game time

// The coin grant; GetCurrency reads a key nothing writes, so it adds 0.
void AddCoins(int coins) {
    CallbacksController::AddCoins(eng::SaturatingAdd(coins, GameData::GetCurrency(eCurrencyType::coins)),
                                  RewardDescType::Sharing, RewardType::Coins);
}

// A copy runs: the callback may store another one while it runs.
void RunCallBack() {
    StoredCallback cb = VexoShare::callBack();
    cb();
}
} // namespace

void VexoShare::OnCreated() {
    instance() = this;
}

void VexoShare::OnDestroyed() {
    if (instance().Get() == this) instance() = nullptr;
}

// Does nothing while no component is registered as the instance.
void VexoShare::OnShareNative() {
    if (VexoShare* share = instance().Get()) share->ShareNative();
}

void VexoShare::ShareNative() {
    RunRoutine(RequestShare());
}

// Overwrites both fields on every share, so values configured for them are not what is sent. The
// subject ends with a line break, which puts the link on its own line.
eng::Routine VexoShare::RequestShare() {
    Link = VexoBridge::urlPlayStore(world()) + eng::Application::identifier();
    subject = "Hey! I'm playing this This awesome Game! Try this out \n";
    co_await eng::WaitEndOfFrame{};
    world().Get<eng::ShareSheet>().Open(eng::Application::productName(), subject + Link);
}

// The share sheet is requested in either case; a kind already rewarded just sets no new pending
// reward. The type is joined to the prefix, so "G" becomes "WhatsAppShareG", the text
// OnFocusChanged compares. Another type matches no branch there and pays nothing.
void VexoShare::WhatsAppShare(std::string shareType, std::function<void()> callback) {
    callBack() = std::move(callback);
    if (IsWhatAppShared(shareType)) {
        VexoBridge::ToastMessage("Already Rewarded for sharing");
    } else {
        freeCreditType() = "WhatsAppShare" + shareType;
        nativeOutTime() = eng::Time::time();
    }
    OnShareNative();
}

// The callback, time and type are stored before the page opens, because the focus change that
// follows reads them.
void VexoShare::OnYoutubeSubscribeBy(std::function<void()> cb) {
    callBack() = std::move(cb);
    nativeOutTime() = eng::Time::time();
    freeCreditType() = "YouTubeBy";
    eng::Application::OpenURL(youTubeSubUrl());
}

// One stored key per kind, such as "IsWhatAppShareG". Only the exact text "true" counts as shared.
bool VexoShare::IsWhatAppShared(std::string shareType) {
    return eng::StoredSettings::GetString("IsWhatAppShare" + shareType) == "true";
}

void VexoShare::SetIsWhatAppShare(std::string shareType, std::string val) {
    eng::StoredSettings::SetString("IsWhatAppShare" + shareType, val);
}

bool VexoShare::IsSubscribeChannel() {
    return eng::StoredSettings::GetString("IsSubscribeChannel") == "true";
}

void VexoShare::SetIsSubscribeChannelTo(std::string val) {
    eng::StoredSettings::SetString("IsSubscribeChannel", val);
}

void VexoShare::SetSubscriptionOnOverCount() {
    SetIsSubscribeChannelTo("true");
}

// A long return pays at once. The first quick return only raises the count from 0 to 1 and asks
// again; the next one pays and makes it 2. The count belongs to the component, one per kind, and
// is not reset here, so later quick returns of that kind pay as well.
void VexoShare::PayShare(const std::string& shareType, int coins, bool longReturn, int& quickReturns,
                         float now) {
    const std::string paid = "Successfully Rewarded " + std::to_string(coins) + " Coins";
    if (longReturn) {
        nativeOutTime() = now;
        // Marked before the callback runs, so a callback that asks IsWhatAppShared already gets
        // true.
        SetIsWhatAppShare(shareType, "true");
        AddCoins(coins);
        RunCallBack();
        VexoBridge::ToastMessage(paid);
    } else if (quickReturns < 1) {
        VexoBridge::ToastMessage("Must Share With Group, Try Again");
        ++quickReturns;
    } else {
        SetIsWhatAppShare(shareType, "true");
        AddCoins(coins);
        RunCallBack();
        VexoBridge::ToastMessage(paid);
        ++quickReturns;
    }
}

// Losing the focus is ignored; the decision falls when it comes back, by comparing the clock with
// the time stored at departure.
void VexoShare::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) return;
    const float t = eng::Time::time();
    const bool longReturn = t >= nativeOutTime() + kAwayLongEnough;
    // Copied: a callback may start another reward while this one is decided.
    const std::string pending = freeCreditType();
    if (pending == "WhatsAppShareG") {
        PayShare("G", 25, longReturn, whatsAppGCount, t);
    } else if (pending == "WhatsAppShareN") {
        PayShare("N", 200, longReturn, whatsAppNCount, t);
    } else if (pending == "YouTube" || pending == "YouTubeBy") {
        const std::string paid = "You just rewarded 1,000 coins for subscribing our channel";
        if (longReturn) {
            nativeOutTime() = t;
            VexoBridge::ToastMessage(paid);
            AddCoins(1000);
            SetIsSubscribeChannelTo("true");
            RunCallBack();
        } else if (subscriptionCount() >= 1) {
            SetSubscriptionOnOverCount();
            // Back to zero after the payment, so the next quick return is asked to try again,
            // unlike the share counts, which stay.
            subscriptionCount() = 0;
            VexoBridge::ToastMessage(paid);
            AddCoins(1000);
            RunCallBack();
        } else {
            ++subscriptionCount();
            VexoBridge::ToastMessage("Must subscribe to channel, Try Again");
        }
    }
    // Cleared after "Try Again" too: the player has to start the action again before another
    // return can pay, and ordinary focus changes pay nothing.
    freeCreditType() = "";
}
