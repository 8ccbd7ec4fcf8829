// SPDX-License-Identifier: MIT
#pragma once
// The mobile ads SDK stand-in's global calls, over the current World's SimulatedAdNetwork.

#include "platform/sdk/AdTypes.h"

#include <functional>
#include <optional>

namespace eng {

struct MobileAds {
    // Starts the SDK; `onComplete` gets one status per adapter. Like every SDK callback it runs at once
    // when raised if the main-thread option is on, else at the start of the next frame.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    // On: advert events run on the main thread at the point the network raises them.
    // Off (the default): they are queued and run at the start of the next frame.
    static void SetRaiseAdEventsOnMainThread(bool on);
    static bool RaiseAdEventsOnMainThread();
    // Completes with no error once opened; with an error before the SDK is initialised.
    static void OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed);
};

} // namespace eng
