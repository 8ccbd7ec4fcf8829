// SPDX-License-Identifier: MIT
#include "game/IceCube.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/FieldJson.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <nlohmann/json.hpp>

namespace {
constexpr float kSlideLimit = 0.5f; // local x of `obj` either side of the root
constexpr float kShrink = 0.6f;
} // namespace

void IceCube::Awake() {
    no = eng::Random::Int(0, 6);
    if (no == kBonus && ice) ice->SetActive(true);
    if (no == kShrunk && obj) eng::Tween::ScaleTo(obj, {.x = kShrink, .y = kShrink, .time = 0.4f});
}

void IceCube::Update() {
    if (no != kSliding || !obj) return;
    eng::Transform& t = obj->transform();
    float x = t.localPosition().x;
    if (x < -kSlideLimit || x > kSlideLimit) speed = -speed;
    t.Translate(eng::Vector3{-1, 0, 0} * static_cast<float>(speed) * eng::Time::deltaTime(), eng::Space::Self);
}

void IceCube::PlaySound() {
    if (auto* source = gameObject().GetComponent<eng::AudioSource>()) source->PlayOneShot(effectsound, 1);
}

const eng::MethodTable* IceCube::Methods() const {
    static const eng::MethodTable table{eng::Method("PlaySound", &IceCube::PlaySound)};
    return &table;
}

void IceCube::Inspect(nlohmann::json& f) const {
    f["effectsound"] = effectsound.name();
    f["effect"] = effect.name;
    f["obj"] = obj;
    f["ice"] = ice;
    f["no"] = no;
    f["speed"] = speed;
}
