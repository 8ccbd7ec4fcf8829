// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "publisher/StoredCallback.h"

#include <functional>
#include <string>

// Recommending the game: a plain share through the system share sheet, a WhatsApp share to a group or a
// contact that pays coins once per kind, and a channel subscription that pays coins. The app cannot see what
// the player did elsewhere, so a pending reward is decided when the app gets the focus back: away for at
// least 3 s of game time counts as done; a quicker return is asked to try again once and paid the next time.
class VexoShare : public eng::Component {
    JJ_COMPONENT(VexoShare)
public:
    JJ_INSTANCE(instance);
    // "WhatsAppShareG", "WhatsAppShareN", "YouTube" or "YouTubeBy" while a reward waits; "" when none.
    JJ_CLASS_FIELD(std::string, freeCreditType, "");
    JJ_CLASS_FIELD(float, nativeOutTime, 0.0f); // game clock when the player left for the pending action
    JJ_CLASS_FIELD(int, subscriptionCount, 0);  // quick returns from the channel page since the last reward
    JJ_CLASS_FIELD(StoredCallback, callBack);   // run after a reward
    JJ_CLASS_FIELD(std::string, youTubeSubUrl, "https://www.youtube.com/c/VexoGames");

    JJ_FIELD(int, whatsAppNCount) = 0; // quick returns from a contact share
    JJ_FIELD(int, whatsAppGCount) = 0; // quick returns from a group share
    JJ_FIELD(std::string, subject) = "Install this amazing Game";
    JJ_FIELD(std::string, Link) = "https://play.google.com/store/apps/details?id=";

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFocusChanged(bool hasFocus) override;

    JJ_STATIC_METHOD(void, OnShareNative)();
    JJ_METHOD(void, ShareNative)();
    eng::Routine RequestShare();
    // shareType "G" (group, 25 coins) or "N" (contact, 200 coins).
    JJ_STATIC_METHOD(void, WhatsAppShare)(std::string shareType, std::function<void()> callback);
    JJ_STATIC_METHOD(void, OnYoutubeSubscribeBy)(std::function<void()> callBack);
    JJ_STATIC_METHOD(bool, IsWhatAppShared)(std::string shareType);
    JJ_STATIC_METHOD(void, SetIsWhatAppShare)(std::string shareType, std::string val);
    JJ_STATIC_METHOD(bool, IsSubscribeChannel)();
    JJ_STATIC_METHOD(void, SetIsSubscribeChannelTo)(std::string val);
    JJ_STATIC_METHOD(void, SetSubscriptionOnOverCount)();

private:
    // The shared reward path of the two share kinds.
    void PayShare(const std::string& shareType, int coins, bool longReturn, int& quickReturns, float now);
};
