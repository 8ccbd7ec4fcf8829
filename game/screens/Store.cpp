// SPDX-License-Identifier: MIT
#include "game/screens/Store.h"

#include "game/GameData.h"
#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"

void Store::ShowCoins() {
    if (cointext) cointext->text = std::to_string(eng::StoredSettings::GetInt(GameData::kCoinsKey));
}

void Store::StoreActions(std::string name1) {
    if (name1 != "storeclose") return;
    eng::Tween::ScaleTo(&sceneObject(), {.x = 0, .y = 0, .time = 0.4f, .easetype = eng::EaseType::Spring});
    CallLater("StoreClose", 0.5f);
}

void Store::StoreClose() {
    sceneObject().SetActive(false);
}
