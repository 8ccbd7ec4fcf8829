// SPDX-License-Identifier: MIT
#include "game/CallbacksController.h"

#include "platform/core/FieldJson.h"
#include "platform/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

// Adds coins to the stored balance, keeps the last awakened component in a static reference and
// offers one callback by name.
eng::Ref<CallbacksController> CallbacksController::instance;

// A missing balance counts as 0; the other two arguments are ignored.
void CallbacksController::AddCoins(int coins, int, int) {
    eng::PlayerPrefs::SetInt("Coins", eng::PlayerPrefs::GetInt("Coins", 0) + coins);
}

void CallbacksController::VideoRewardCallback(bool) {}

void CallbacksController::Awake() { instance = this; }

const eng::MethodTable* CallbacksController::Methods() const {
    // Static, so the returned pointer outlives the call.
    static const eng::MethodTable table{
        eng::Method("VideoRewardCallback", &CallbacksController::VideoRewardCallback)};
    return &table;
}

void CallbacksController::InspectStatics(nlohmann::json& f) { f["instance"] = instance; }
