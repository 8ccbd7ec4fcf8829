// SPDX-License-Identifier: MIT
#include "legacy/LegacyCalls.h"

#include "ads/AD_Wrapper.h"
#include "publisher/InHouseAdsData.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoInHouseAds.h"
#include "publisher/VexoShare.h"

namespace legacy::calls {

// Forwards the legacy code's requests to the ads, bridge, share and in-house advert classes, so
// callers need none of their headers. Instances are looked up again on each call, never cached, so
// a target created later is picked up. The more-games getters share one bounds-checked lookup.
void ShowRewarded(std::function<void()> onReward) {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowRewarded(std::move(onReward));
}

// The bridge's and the share component's operations are class-wide; they test their own targets.
void ToastMessage(const std::string& text) {
    VexoBridge::ToastMessage(text);
}
void Rate() {
    VexoBridge::Rate();
}
void ShowMoreGames() {
    VexoBridge::ShowMoreGames();
}
std::string UrlPlayStore() {
    return VexoBridge::urlPlayStore();
}
void ShareNative() {
    VexoShare::OnShareNative();
}

namespace {
// The result is borrowed from the advert list, so use it at once and do not store it. Null covers
// both a missing instance and an index out of range, and the callers turn it into an empty sprite
// or string.
const InHouseAdsData* MoreGamesEntry(int index) {
    VexoInHouseAds* ads = VexoInHouseAds::instance().Get();
    if (!ads || index < 0 || static_cast<size_t>(index) >= ads->moregamesAdData.size()) return nullptr;
    return ads->moregamesAdData[static_cast<size_t>(index)].get();
}
} // namespace

int MoreGamesCount() {
    VexoInHouseAds* ads = VexoInHouseAds::instance().Get();
    return ads ? static_cast<int>(ads->moregamesAdData.size()) : 0;
}
eng::Sprite MoreGamesPicture(int index) {
    const InHouseAdsData* entry = MoreGamesEntry(index);
    return entry && entry->sprite ? *entry->sprite : eng::Sprite{};
}
std::string MoreGamesAppId(int index) {
    const InHouseAdsData* entry = MoreGamesEntry(index);
    return entry ? entry->appId : std::string();
}

} // namespace legacy::calls
