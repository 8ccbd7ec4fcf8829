// SPDX-License-Identifier: MIT
#include "platform/sdk/MobileAds.h"

#include "platform/core/World.h"
#include "platform/sdk/SimulatedAdNetwork.h"

namespace eng {
namespace {
// Forwards the SDK's global calls to the SimulatedAdNetwork of the current World. The network is
// looked up on each call and nothing is stored here, so the main-thread option set in one World
// does not carry over to another.
SimulatedAdNetwork& Network() {
    return World::Current().Get<SimulatedAdNetwork>();
}
} // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Network().Initialize(std::move(onComplete));
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool on) {
    Network().SetEventsOnMainThread(on);
}
bool MobileAds::RaiseAdEventsOnMainThread() {
    return Network().eventsOnMainThread();
}

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed) {
    Network().OpenAdInspector(std::move(onClosed));
}

} // namespace eng
