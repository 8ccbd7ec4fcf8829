// SPDX-License-Identifier: MIT
#include "game/TestTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/FieldJson.h"
#include "platform/physics/Collider.h"

#include <nlohmann/json.hpp>

void TestTrigger::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    Invoke("Check", 0.15f);
}

void TestTrigger::Check() {
    if (!obj) return;
    if (auto* collider = obj->GetComponent<eng::Collider>()) collider->SetTrigger(false);
}

const eng::MethodTable* TestTrigger::Methods() const {
    static const eng::MethodTable table{eng::Method("Check", &TestTrigger::Check)};
    return &table;
}

void TestTrigger::Inspect(nlohmann::json& f) const { f["obj"] = obj; }
