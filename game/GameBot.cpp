// SPDX-License-Identifier: MIT
#include "game/GameBot.h"

#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/IceCube.h"
#include "game/NewBehaviourScript.h"
#include "game/Player.h"
#include "kit/GameData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIService.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Plays the game through scripted swipes and counts how the jumps end. Each tick follows the
// current player object through waiting, swiping, flight and death. When the character is ready, a
// plan finds the target's landing face, solves the launch speed that reaches it and turns that
// speed back into a swipe for the input service. Results are read from the game's own state: the
// flipped and dead flags, pending calls and the stored coins. The landing-box helpers also serve
// callers outside the bot.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSwipeSeconds = 0.1f;
constexpr float kSwipeStartY = 0.3f;
constexpr float kSlideLimit = 0.5f;

// The box colliders of the objects with the landing contact, in visiting order (one-way blocks are still
// triggers until the character has passed them).
void CollectBoxes(eng::SceneObject& o, std::vector<eng::Ref<eng::BoxCollider>>& out) {
    // Only objects with the contact component give boxes, but children are searched either way.
    if (o.FindComponent<NewBehaviourScript>()) {
        for (auto& c : o.components())
            if (auto* box = dynamic_cast<eng::BoxCollider*>(c.get()); box && !box->IsDestroying())
                out.push_back(box);
    }
    for (eng::Transform* child : o.transform().children())
        CollectBoxes(child->sceneObject(), out);
}

// Falls back to the selected character, counted from 1, while the player holds none; null if the
// selection is out of range.
eng::SceneObject* CharacterOf(const Player& p) {
    if (p.player) return p.player.Get();
    GameManager* gm = GameManager::instance().Get();
    if (!gm || GameManager::player() < 1 || GameManager::player() > static_cast<int>(gm->players.size()))
        return nullptr;
    return gm->players[static_cast<size_t>(GameManager::player() - 1)].Get();
}

// Where a sliding cube's part will be after `seconds`, stepping it the way IceCube does each frame.
float PredictSlide(const IceCube& cube, float seconds) {
    float x = cube.obj->transform().localPosition().x;
    int speed = cube.slideDirection();
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) {
        // The turn is tested before the step, so the part may overshoot the limit by one step.
        // From 0.49 at speed -1 it goes to about 0.507, then turns and comes back to 0.49.
        if (x < -kSlideLimit || x > kSlideLimit) speed = -speed;
        x -= static_cast<float>(speed) * kDt;
    }
    return x;
}
} // namespace

std::vector<eng::Ref<eng::BoxCollider>> LandingBoxes(eng::SceneObject& platform) {
    std::vector<eng::Ref<eng::BoxCollider>> boxes;
    CollectBoxes(platform, boxes);
    return boxes;
}

// Picks the highest top face among boxes that are alive, enabled and shown; on a tie the first one
// stays. Empty if none qualifies.
std::optional<LandingSurface> SurfaceOf(const std::vector<eng::Ref<eng::BoxCollider>>& boxes) {
    std::optional<LandingSurface> best;
    for (const auto& ref : boxes) {
        eng::BoxCollider* box = ref.Get();
        if (!box || !box->enabled() || box->IsDestroying() || !box->sceneObject().IsShown()) continue;
        const eng::Transform& t = box->transform();
        eng::Vector3 scale = t.lossyScale();
        eng::Vector3 top = t.TransformPoint(box->center() + eng::Vector3{0, box->size().y / 2, 0});
        if (!best || top.y > best->centre.y) best = LandingSurface{top, box->size().x * scale.x / 2};
    }
    return best;
}

std::optional<LandingSurface> FindLandingSurface(eng::SceneObject& platform) {
    return SurfaceOf(LandingBoxes(platform));
}

GameBot::GameBot(eng::World& world) : GameBot(world, Options{}) {}

GameBot::GameBot(eng::World& world, Options options) : world_(world), options_(options), rng_(options.seed) {}

// Works backwards from the wanted flight time: vertical speed first, then sideways speed, then the
// swipe that yields both. Empty when the character, target or landing face is missing, or the
// target is too high.
std::optional<BotSwipe> GameBot::Plan(const Player& p, float flightSeconds, eng::Vector2 offset) {
    eng::SceneObject* character = CharacterOf(p);
    eng::SceneObject* target = p.createdobject.Get();
    if (!character || !target) return std::nullopt;
    auto surface = FindLandingSurface(*target);
    if (!surface) return std::nullopt;

    eng::Vector3 from = character->transform().position();
    // The launch puts the character upright, its base half a unit under its origin.
    float base = from.y - kCharacterBaseOffset;
    float aimX = surface->centre.x;
    if (auto* cube = target->FindComponent<IceCube>(); cube && cube->no == IceCube::kSliding && cube->obj) {
        float now = cube->obj->transform().localPosition().x;
        // Adds only the predicted shift, because the face's centre already includes the part's
        // present place. The time covers the swipe, two more frames and the flight.
        aimX += PredictSlide(*cube, kSwipeSeconds + 2 * kDt + flightSeconds) - now;
    }
    aimX += offset.x;
    float climb = surface->centre.y + offset.y - base;

    // The same integration the physics step does: velocity first, then position, every 1/60 s, under
    // gravity plus the extra pull the controller adds while the character flies.
    float g = -eng::Physics::gravity().y + Player::kExtraPull * kDt;
    // Velocity changes before position, so n steps lose 1 + 2 + ... + n units of g·dt², not the
    // n²/2 of the smooth formula. For n = 2 that is 3 units.
    auto heightAfter = [&](float vy, int n) {
        const float steps = static_cast<float>(n);
        return vy * steps * kDt - g * kDt * kDt * steps * static_cast<float>(n + 1) / 2;
    };
    // At least one step, since n is a divisor below; 0.5 s gives 30.
    int n = std::max(1, static_cast<int>(std::lround(flightSeconds / kDt)));
    // The formula above solved for the speed that reaches the climb after exactly n steps.
    float vy = (climb + g * kDt * kDt * static_cast<float>(n) * static_cast<float>(n + 1) / 2) /
               (static_cast<float>(n) * kDt);
    const float vyMax = Player::kMaxDiffy * Player::kUpGain;
    if (vy > vyMax) {
        vy = vyMax;
        // The last step that still rises, so the height there is the most this capped speed can
        // reach.
        int apex = static_cast<int>(vy / (g * kDt));
        if (heightAfter(vy, apex) < climb) return std::nullopt; // out of reach
        n = apex;
        // Walks down the falling side to the last step still above the face, so the landing comes
        // from above.
        while (heightAfter(vy, n + 1) > climb)
            ++n;
    }
    // Must follow the cap, which can change n and with it the time left to travel sideways.
    float vx = (aimX - from.x) / (static_cast<float>(n) * kDt);

    BotSwipe s;
    float diffy = vy / Player::kUpGain;
    float diffx = vx / (Player::kSideGain * Player::kMaxHold);
    // Centres the swipe on the middle of the screen: a diffx of 0.2 runs from 0.4 to 0.6.
    s.from = {0.5f - diffx / 2, kSwipeStartY};
    s.to = {s.from.x + diffx, s.from.y + diffy};
    s.seconds = kSwipeSeconds;
    s.velocity = Player::LaunchVelocity(diffx, diffy, kSwipeSeconds);
    s.flightSeconds = static_cast<float>(n) * kDt;
    return s;
}

bool GameBot::ReadyToSwipe(const Player& p) const {
    GameManager* gm = GameManager::instance().Get();
    if (!gm || !gm->unlocked || p.flipped || Player::dead() || p.SavePanelShown()) return false;
    if (eng::Time::timeScale() == 0 || p.IsCallPending("CheckRotation")) return false;
    // A target still being tweened would move away from where the plan reads it.
    if (!p.createdobject || eng::Tween::Count(p.createdobject.Get()) > 0) return false;
    eng::SceneObject* character = CharacterOf(p);
    if (!character) return false;
    // Riding a sliding cube the character never comes to rest: jump from it at once.
    eng::SceneObject* under = character->parent();
    // The cube component is looked for on the topmost object, as the character may be parented to
    // a part deeper down.
    IceCube* ride = under ? under->transform().root()->sceneObject().FindComponent<IceCube>() : nullptr;
    if (ride && ride->no == IceCube::kSliding) return true;
    if (auto* body = character->FindComponent<eng::Body>(); body && body->velocity().Length() > 0.05f)
        return false;
    return true;
}

// Judges a landing by the balance alone: more coins than at launch counts as upright. It relies on
// the balance Tick saves just before the swipe.
void GameBot::Classify(Player& p) {
    int coins = eng::StoredSettings::GetInt(GameData::kCoinsKey, 0);
    if (coins > coinsAtLaunch_)
        ++stats_.upright;
    else
        ++stats_.tilted;
    stats_.lastScore = GameManager::score();
}

void GameBot::Tick() {
    Player* p = Player::instance().Get();
    if (!p || p->IsDestroying()) return;
    // A new player object means a new scene, so progress from the old one is dropped.
    if (p->Id() != scene_) {
        scene_ = p->Id();
        phase_ = Phase::Waiting;
        wait_ = options_.framesToThink;
        answered_ = false;
        ended_ = false;
    }
    auto& input = world_.Get<eng::InputService>();
    // The reload stays pending over several ticks; the flag counts the game once.
    if (!ended_ && p->IsCallPending("ReloadScene")) {
        ended_ = true;
        ++stats_.games;
        stats_.lastScore = GameManager::score();
    }

    switch (phase_) {
    case Phase::Waiting: {
        if (Player::dead()) {
            // Not counted in fell, which is kept for deaths during a jump.
            ++stats_.deaths;
            phase_ = Phase::Dead;
            wait_ = options_.framesToThink;
            return;
        }
        if (!ReadyToSwipe(*p) || input.ScriptRunning()) {
            // Any tick that is not ready restarts the pause, so the ready ticks must be
            // consecutive. With 3 frames to think, the swipe comes on the third.
            wait_ = options_.framesToThink;
            return;
        }
        if (--wait_ > 0) return;
        eng::Vector2 offset{};
        if (options_.aimError > 0) {
            const float x = rng_.Normal(0, options_.aimError);
            offset = {x, rng_.Normal(0, options_.aimError) * 0.5f};
        }
        float flight = options_.flightSeconds;
        if (options_.flightJitter > 0) flight += rng_.Float(-options_.flightJitter, options_.flightJitter);
        auto plan = Plan(*p, flight, offset);
        // The wait stays used up, so planning is tried again on the next ready tick, with new
        // random errors if those are on.
        if (!plan) return;
        coinsAtLaunch_ = eng::StoredSettings::GetInt(GameData::kCoinsKey, 0);
        input.ScriptSwipe(plan->from, plan->to, plan->seconds);
        phase_ = Phase::Swiping;
        return;
    }
    case Phase::Swiping:
        if (input.ScriptRunning()) return;
        // Unless the player reports a launch, the swipe had no effect and the bot waits to try
        // again.
        if (p->flipped) {
            ++stats_.jumps;
            phase_ = Phase::InFlight;
        } else {
            phase_ = Phase::Waiting;
            wait_ = options_.framesToThink;
        }
        return;
    case Phase::InFlight:
        if (Player::dead()) {
            ++stats_.fell;
            ++stats_.deaths;
            phase_ = Phase::Dead;
            wait_ = options_.framesToThink;
            answered_ = false;
            return;
        }
        // While the rotation check is pending the landing is undecided, and the coins would be
        // compared too early.
        if (!p->flipped && !p->IsCallPending("CheckRotation")) {
            Classify(*p);
            phase_ = Phase::Waiting;
            wait_ = options_.framesToThink;
        }
        return;
    case Phase::Dead: {
        if (!Player::dead()) {
            phase_ = Phase::Waiting;
            wait_ = options_.framesToThink;
            answered_ = false;
            return;
        }
        if (!p->SavePanelShown()) return;
        if (answered_) {
            // An answer that did nothing (the video was not ready) leaves the panel up: answer again.
            if (!options_.secondChance || ++sinceAnswer_ < kReanswerFrames) return;
            answered_ = false;
            wait_ = options_.framesToThink;
        }
        if (--wait_ > 0) return;
        sinceAnswer_ = 0;
        auto& ui = world_.Get<eng::UIService>();
        // The attempt number counts from 1 and is clamped to the list: with three prices, a fifth
        // attempt costs the third price. An empty list means 0.
        int price = p->buyprices.empty() ? 0
                                         : p->buyprices[static_cast<size_t>(std::clamp(
                                               p->no - 1, 0, static_cast<int>(p->buyprices.size()) - 1))];
        const int coins = eng::StoredSettings::GetInt(GameData::kCoinsKey, 0);
        if (options_.secondChance) {
            answered_ = ui.ClickByName(options_.secondChance(price, coins));
            return;
        }
        bool pay = options_.reviveWithCoins && coins >= price;
        // A click that finds no button leaves this false, so the next tick tries again.
        answered_ = ui.ClickByName(pay ? "savecoins" : "saveclose1");
        return;
    }
    }
}

} // namespace game
