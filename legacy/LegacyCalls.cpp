// SPDX-License-Identifier: MIT
#include "legacy/LegacyCalls.h"

#include "ads/AD_Wrapper.h"

namespace legacy::calls {

void ShowRewarded(std::function<void()> onReward) {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowRewarded(std::move(onReward));
}

// The publisher services are not in this build yet: with no instance to call, each request is skipped,
// exactly as when the instance is absent at run time.
void ToastMessage(const std::string&) {}
void Rate() {}
void ShowMoreGames() {}
std::string UrlPlayStore() {
    return {};
}
void ShareNative() {}
int MoreGamesCount() {
    return 0;
}
eng::Sprite MoreGamesPicture(int) {
    return {};
}
std::string MoreGamesAppId(int) {
    return {};
}

} // namespace legacy::calls
