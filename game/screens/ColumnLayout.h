// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

#include <optional>
#include <vector>

// A screen's column of content inside its safe area, in one of two layouts: clear of the bottom band
// (kit::kStripBandTop and below) while anything else shows in the safe area (the publisher's more-games
// strip, which sits in that band), or reaching down into the band while nothing does, so the screen never
// ends in a bare lower third. Each row keeps its place as built for the first and moves to the place
// given here for the second. Put it on the column object, a child of the safe area.
class ColumnLayout : public eng::Component {
    JJ_COMPONENT(ColumnLayout)
public:
    // Where `row` (an object of the column) goes, and at what scale, while the band is empty.
    void PlaceWithoutBand(eng::SceneObject& row, eng::Vector2 position, float scale = 1);
    // Whether something besides the column shows in the safe area now.
    bool BandTaken() const;

    void OnStarted() override { Apply(); }
    void OnFrame() override { Apply(); }

    JJ_READ("bandTaken", self.BandTaken());

private:
    struct Row {
        eng::Ref<eng::SceneObject> object;
        eng::Vector3 builtPosition, builtScale;
        eng::Vector2 position;
        float scale = 1;
    };
    // Moves the rows only when the band changes, so their own tweens (a button's punch) run undisturbed.
    void Apply();

    std::vector<Row> rows_;
    std::optional<bool> laidOutForBand_;
};
