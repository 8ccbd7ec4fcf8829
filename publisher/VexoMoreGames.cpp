// SPDX-License-Identifier: MIT
#include "publisher/VexoMoreGames.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "publisher/StoreLinks.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoInHouseAds.h"

// Builds a row of store icons out of the in-house advert entries that already have a sprite.
// OnStarted reads the entries once, has MakeIcon spawn each icon under the container, wires its
// click and places the icons when their number is known. MakeIcon gives null when the template or
// the container is missing or the spawn fails.
eng::SceneObject* VexoMoreGames::MakeIcon() {
    if (!iconTemplate || !scrollPanelParent) return nullptr;
    eng::SceneObject* icon = world().Spawn(iconTemplate);
    if (!icon) return nullptr;
    icon->SetParent(scrollPanelParent.Get(), false);
    icon->transform().SetLocalScale({1, 1, 1});
    return icon;
}

void VexoMoreGames::OnStarted() {
    VexoInHouseAds* ads = VexoInHouseAds::instance().Get();
    if (!ads) return;
    std::vector<eng::SceneObject*> icons;
    for (const InHouseAdsEntry& entry : ads->moregamesAdData) {
        if (!entry || !entry->sprite) continue; // not downloaded yet
        eng::SceneObject* icon = MakeIcon();
        if (!icon) return;
        if (auto* image = icon->FindComponentInChildren<eng::Image>(true)) image->sprite = *entry->sprite;
        if (auto* button = icon->FindComponentInChildren<eng::Button>(true)) {
            // The click owns copies of both texts, so it does not depend on the entry, which a
            // later settings fetch may replace.
            const std::string appId = entry->appId;
            const std::string prefix = VexoBridge::urlPlayStore();
            button->onClick.AddListener([prefix, appId] { publisher::OpenStorePage(prefix, appId); });
        }
        icons.push_back(icon);
    }
    // Leaving here also keeps the unsigned size() - 1 below from wrapping round at zero.
    if (icons.empty()) {
        if (hideWhenEmpty) hideWhenEmpty->SetShown(false);
        return;
    }
    // Side by side, centred in the container.
    const float first = -spacing * static_cast<float>(icons.size() - 1) / 2;
    // With a spacing of 104, three icons stand at -104, 0 and 104, and two at -52 and 52.
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->transform().SetLocalPosition({first + spacing * static_cast<float>(i), 0, 0});
}

// Zero or a negative length makes none.
void VexoMoreGames::CreateGameIcons(int length) {
    for (int i = 0; i < length; ++i)
        MakeIcon();
}

void VexoMoreGames::OpenUrl(std::string url) {
    publisher::OpenPage(url);
}

// Counts every child of the container, whoever put it there.
int VexoMoreGames::IconCount() const {
    return scrollPanelParent ? static_cast<int>(scrollPanelParent->transform().children().size()) : 0;
}
