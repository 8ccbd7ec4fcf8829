// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace eng {
class World;
}
class Player;

// The far layer of the game scene's sky: a moon, clouds and stars well behind the stage that sink with
// it as the column climbs. Each piece moves by as much as the platforms do in world units, but lying
// three to seven times as far from the eye it crosses the screen that much slower: the camera's own
// perspective gives the parallax. A piece that sinks out of view comes back in from the top, so the sky
// never runs out. Coloured at start for the sky the run drew (`GameManager.n1`). Looks only: no
// physics, no random numbers.
class FarLayer : public eng::Component {
    JJ_COMPONENT(FarLayer)
public:
    JJ_FIELD(float, sunk) = 0; // world units the stage has sunk since the scene started

    enum class Kind { Star, Cloud, Moon };
    struct Piece {
        eng::Ref<eng::SceneObject> object;
        eng::Ref<eng::ShapeRenderer> shape; // a star's, whose alpha flickers
        Kind kind = Kind::Star;
        float x = 0, z = 0;        // world units; z is how far behind the play plane
        float fraction = 0;        // where in its band it starts, -0.5 (bottom) .. 0.5 (top)
        float phase = 0, pace = 0; // of a star's slow flicker: turns, turns per second
        // Set at start from the camera: the band the piece wraps round in (the view at its depth, with
        // room for the piece to leave it whole), and its colour.
        float centre = 0, band = 0;
        eng::Color colour;
        int lap = 1 << 30; // bands it has come back up by (placed when it changes)
    };
    std::vector<Piece> pieces;

    void OnStarted() override;
    void OnFrame() override;

private:
    void FollowTheStage();
    // Sets the stars' flicker, and with `moved` every piece's place (and the clouds' colour).
    void Place(bool moved);
    eng::Ref<Player> player_;
    int sky_ = 0;
    unsigned frame_ = 0;
    eng::CameraView view_;
    eng::ObjectId tracked_; // the platform whose sinking is followed (the one reached or aimed at)
    float trackedY_ = 0;
};

namespace game {

// The four skies the game scene's background draws from (`GameManager.panelimages`): gradient pictures
// made in code, dark at the top like the menu's backdrop and lit towards the horizon, each in its own
// hue. They span kSkyHeight canvas units, so taller screens than the reference one show no bare band.
inline constexpr float kSkyHeight = 1400;
std::vector<eng::Sprite> SkyPictures();

// The far layer, made once per game scene after the camera and the controller.
void BuildFarLayer(eng::World& world);

} // namespace game
