// SPDX-License-Identifier: MIT
#include "game/GameRegistry.h"

#include "game/Burst.h"
#include "game/CoinBalance.h"
#include "game/ContactShadow.h"
#include "game/Deadtrigger.h"
#include "game/DestroyObject.h"
#include "game/FlightTrail.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/IceCube.h"
#include "game/LandingSquash.h"
#include "game/NewBehaviourScript.h"
#include "game/Player.h"
#include "game/Rotate.h"
#include "game/SkyBackdrop.h"
#include "game/TestTrigger.h"
#include "game/icetrigger.h"
#include "kit/CallbacksController.h"
#include "platform/core/World.h"

namespace game {
// Binds the scene's name and build index to BuildGameScene, the function that assembles its
// objects, then adds the component types to the world's class table.
void Register(eng::World& world) {
    world.RegisterScene(kGameSceneName, kGameSceneIndex, BuildGameScene);

    // Buttons and delayed calls in the game name their methods by string, such as "HidePause" or
    // "SaveMe", so a new component that is to be inspected or called that way needs its own entry
    // here.
    auto& classes = world.classes();
    classes.Add<Player>();
    classes.Add<GameManager>();
    classes.Add<CallbacksController>();
    classes.Add<NewBehaviourScript>();
    classes.Add<Deadtrigger>();
    classes.Add<TestTrigger>();
    classes.Add<IceCube>();
    classes.Add<icetrigger>();
    classes.Add<DestroyObject>();
    classes.Add<Rotate>();
    classes.Add<Burst>();
    classes.Add<ContactShadow>();
    classes.Add<CoinBalance>();
    classes.Add<FarLayer>();
    classes.Add<FlightTrail>();
    classes.Add<LandingSquash>();
}

} // namespace game
