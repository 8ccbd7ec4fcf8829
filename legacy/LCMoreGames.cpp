// SPDX-License-Identifier: MIT
#include "legacy/LCMoreGames.h"

#include "legacy/LegacyCalls.h"
#include "legacy/PageAnims.h"
#include "platform/app/Application.h"
#include "platform/core/Math.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Image.h"

using legacy::Show;

// Shows one more-games item per opening, in turn. CreateMGList sets the pictures and the count at
// which the turn wraps; Open hides the items and SetMGList shows the next one. The index last
// shown is kept in the stored settings, so the turn goes on in the next run.
void LCMoreGames::OnCreated() {
    instance() = this;
    IsCreatedMGList = false;
    sceneObject().SetShown(false);
}

void LCMoreGames::CreateMGList(int count) {
    IsCreatedMGList = true;
    MgListCount = count;
    const int entries = legacy::calls::MoreGamesCount();
    // Stops at the shorter of the two lists; items left over keep their picture.
    for (int i = 0; i < entries && static_cast<size_t>(i) < MGList.size(); ++i)
        if (eng::SceneObject* item = MGList[static_cast<size_t>(i)].Get())
            if (auto* image = item->FindComponent<eng::Image>())
                image->sprite = legacy::calls::MoreGamesPicture(i);
}

void LCMoreGames::Open() {
    if (legacy::calls::MoreGamesCount() < 1) return;
    sceneObject().SetShown(true);
    for (auto& item : MGList)
        Show(item.Get(), false);
    SetMGList();
}

void LCMoreGames::SetMGList() {
    if (MGList.empty()) return;
    // With a count of 4, nothing stored gives 0, 2 gives 3, and 3 gives 4, which wraps to 0. The
    // saturating add keeps a stored maximum from overflowing.
    int next = eng::SaturatingAdd(eng::StoredSettings::GetInt("LastShownMGIndex", -1), 1);
    if (next >= MgListCount) next = 0;
    // The list must hold MgListCount items; an index past it shows nothing rather than reading beyond.
    if (next >= 0 && static_cast<size_t>(next) < MGList.size())
        Show(MGList[static_cast<size_t>(next)].Get(), true);
    eng::StoredSettings::SetInt("LastShownMGIndex", next);
}

void LCMoreGames::MGBtnClick(int index) {
    // The strip can have more buttons than the list has entries, so an index past the list opens
    // nothing.
    if (index < 0 || legacy::calls::MoreGamesCount() <= index) return;
    eng::Application::OpenURL(legacy::calls::UrlPlayStore() + legacy::calls::MoreGamesAppId(index));
}

void LCMoreGames::Close() {
    sceneObject().SetShown(false);
}
