// SPDX-License-Identifier: MIT
#include "game/screens/Store.h"

#include "platform/core/GameObject.h"
#include "platform/core/FieldJson.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"

void Store::ShowCoins() {
    if (cointext) cointext->text = std::to_string(eng::PlayerPrefs::GetInt("Coins"));
}

void Store::StoreActions(std::string name1) {
    if (name1 != "storeclose") return;
    eng::Tween::ScaleTo(&gameObject(), {.x = 0, .y = 0, .time = 0.4f, .easetype = eng::EaseType::Spring});
    Invoke("StoreClose", 0.5f);
}

void Store::StoreClose() { gameObject().SetActive(false); }

const eng::MethodTable* Store::Methods() const {
    static const eng::MethodTable table{eng::Method("StoreActions", &Store::StoreActions),
                                        eng::Method("StoreClose", &Store::StoreClose)};
    return &table;
}

void Store::Inspect(nlohmann::json& f) const { f["cointext"] = cointext; }
