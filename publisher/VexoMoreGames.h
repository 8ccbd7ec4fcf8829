// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <string>

// The more-games icon strip: when it starts, one icon per in-house more-games entry whose picture has
// arrived, in the settings' order, each opening the store page of the game it shows. Entries whose pictures
// arrive later appear when the strip is made again (its screen loaded again).
class VexoMoreGames : public eng::Component {
    JJ_COMPONENT(VexoMoreGames)
public:
    // An object with an image element and a button, on itself or its children.
    JJ_FIELD(eng::Template, iconTemplate);
    // Where icons go; they are laid out side by side from its centre.
    JJ_FIELD(eng::Ref<eng::SceneObject>, scrollPanelParent);
    // Distance between icon centres, canvas units.
    JJ_FIELD(float, spacing) = 104;
    // An object shown only while the strip has icons (its card), so no empty frame is left on the screen
    // when no picture has arrived (no network at start).
    JJ_FIELD(eng::Ref<eng::SceneObject>, hideWhenEmpty);

    void OnStarted() override;
    // Makes `length` icons in the container, scale 1 and nothing else set.
    JJ_METHOD(void, CreateGameIcons)(int length);
    JJ_METHOD(void, OpenUrl)(std::string url);
    JJ_READ("icons", self.IconCount());
    int IconCount() const;

private:
    eng::SceneObject* MakeIcon();
};
