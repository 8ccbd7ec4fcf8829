// SPDX-License-Identifier: MIT
#include "game/GameScene.h"

#include "game/ContactShadow.h"
#include "game/FlightTrail.h"
#include "game/GameManager.h"
#include "game/LandingSquash.h"
#include "game/Player.h"
#include "game/SkyBackdrop.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/ShapeRenderer.h"

namespace game {
namespace {
// Synthesised once per process; clips share their samples.
const eng::AudioClip& Swipe() {
    static const eng::AudioClip clip = eng::ClipSynth::SwipeWhoosh();
    return clip;
}
const eng::AudioClip& Bottle() {
    static const eng::AudioClip clip = eng::ClipSynth::BottleClink();
    return clip;
}
const eng::AudioClip& Fail() {
    static const eng::AudioClip clip = eng::ClipSynth::FailSound();
    return clip;
}
} // namespace

void BuildGameScene(eng::World& world) {
    Stage stage = BuildStage(world);
    Roster roster = BuildRoster(world);

    // The controller: GameManager first, so its creation runs before Player's scene start.
    eng::SceneObject* controller = world.CreateObject("GameController");
    auto* gm = controller->AddComponent<GameManager>();
    auto* player = controller->AddComponent<Player>();
    controller->AddComponent<eng::AudioSource>();

    gm->players = roster.players;
    gm->playersholder = roster.holder;
    gm->buydummy = roster.prices;

    player->startobj = stage.startobj;
    player->firstobj = stage.firstobj;
    player->deadobj = stage.deadobj;
    player->objs = stage.objs;
    player->buyprices = {10, 20, 35, 50, 75, 100, 150};
    player->swipesound = Swipe();
    player->bottlesound = Bottle();
    player->failsound = Fail();

    // The selected character's contact shadow, made after the controller it reads.
    eng::SceneObject* shadow = world.CreateObject("JarShadow");
    shadow->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Disc, eng::Color{0, 0, 0, 0})->visible = false;
    shadow->AddComponent<ContactShadow>();

    BuildHud(world, *gm, *player);

    // Looks that change nothing of the play, made last: they read the controller after its frame step.
    BuildFarLayer(world);
    FlightTrail::Build(world);
    world.CreateObject("JarSquash")->AddComponent<LandingSquash>();
}

} // namespace game
