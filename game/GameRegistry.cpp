// SPDX-License-Identifier: MIT
#include "game/GameRegistry.h"

#include "game/CallbacksController.h"
#include "game/Deadtrigger.h"
#include "game/DestroyObject.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/IceCube.h"
#include "game/NewBehaviourScript.h"
#include "game/Player.h"
#include "game/Rotate.h"
#include "game/TestTrigger.h"
#include "game/icetrigger.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace game {
namespace {
void NoStatics(nlohmann::json&) {}

template <class T>
void AddPlain() {
    eng::ClassRegistry::Add(std::string(T::StaticClassName()), {nullptr, NoStatics});
}
} // namespace

void Register(eng::World& world) {
    world.RegisterScene(kGameSceneName, kGameSceneIndex, BuildGameScene);

    eng::ClassRegistry::Add("Player", {[] { return static_cast<eng::Component*>(Player::instance.Get()); },
                                       Player::InspectStatics});
    eng::ClassRegistry::Add("GameManager",
                            {[] { return static_cast<eng::Component*>(GameManager::instance.Get()); },
                             GameManager::InspectStatics});
    eng::ClassRegistry::Add("CallbacksController",
                            {[] { return static_cast<eng::Component*>(CallbacksController::instance.Get()); },
                             CallbacksController::InspectStatics});
    AddPlain<NewBehaviourScript>();
    AddPlain<Deadtrigger>();
    AddPlain<TestTrigger>();
    AddPlain<IceCube>();
    AddPlain<icetrigger>();
    AddPlain<DestroyObject>();
    AddPlain<Rotate>();
}

} // namespace game
