// SPDX-License-Identifier: MIT
#pragma once
// A player for tests, benchmarks and the headless demo: it reads where the next platform is and where
// the character stands, works out the swipe that the launch rule turns into a landing on it, and plays
// that swipe through the input service, frame by frame like a person would.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class BoxCollider;
class SceneObject;
class World;
} // namespace eng

class Player;

namespace game {

struct BotSwipe {
    eng::Vector2 from, to; // normalised viewport
    float seconds = 0.1f;  // held this long (counts up to the 0.05 s cap)
    eng::Vector3 velocity; // the launch speed the swipe gives, world units per second
    float flightSeconds = 0;
};

struct BotStats {
    int jumps = 0;
    int upright = 0; // paid a coin
    int tilted = 0;  // scored 2, no coin
    int fell = 0;    // through the death plane before the landing test
    int deaths = 0;  // every death, including falls after a landing
    int games = 0;   // runs ended (second chance declined or used up)
    int lastScore = 0;
};

class GameBot {
public:
    struct Options {
        uint64_t seed = 7;
        // Standard deviation of the aim, world units, on the horizontal distance and on the height; 0
        // aims perfectly (the game's own randomness still decides sliding and shrunk cubes).
        float aimError = 0.25f;
        // Wanted time from launch to touchdown: after the 0.75 s somersault, before the stage shifts at
        // 1.3 s.
        float flightSeconds = 1.0f;
        // Each swipe's flight time is drawn from flightSeconds +- this (a person's timing varies).
        float flightJitter = 0.2f;
        // On a death: pay coins for the second chance while the balance allows (false: decline at once).
        bool reviveWithCoins = false;
        int framesToThink = 12; // pause before each swipe and before answering the second-chance panel
        // When set, answers the second-chance panel instead of reviveWithCoins: the name of the button to
        // press ("savevideo", "savecoins", "saveclose1") given the price and the balance. Asked again when
        // the panel is still up 5 s after the answer (a video that was not ready).
        std::function<std::string(int price, int coins)> secondChance;
    };

    explicit GameBot(eng::World& world);
    GameBot(eng::World& world, Options options);

    // The swipe that lands the character in play on the next platform, or nothing when the scene is
    // not in a state to aim from. `offset` shifts the aim point (x) and the landing height (y).
    static std::optional<BotSwipe> Plan(const Player& player, float flightSeconds, eng::Vector2 offset = {});

    // Call once after every frame. Plays when the game is ready for a swipe, answers the second-chance
    // panel, and keeps count of how each jump ended.
    void Tick();
    const BotStats& stats() const { return stats_; }

private:
    enum class Phase { Waiting, Swiping, InFlight, Dead };
    void Classify(Player& p);
    bool ReadyToSwipe(const Player& p) const;

    eng::World& world_;
    Options options_;
    eng::RandomSource rng_;
    BotStats stats_;
    Phase phase_ = Phase::Waiting;
    int wait_ = 0;
    int coinsAtLaunch_ = 0;
    bool answered_ = false; // the second-chance panel of this death has been answered
    int sinceAnswer_ = 0;   // frames the panel stayed up after the answer
    static constexpr int kReanswerFrames = 300;
    bool ended_ = false;  // this run has asked for the results scene
    eng::ObjectId scene_; // the Player of the run being played
};

// The surface a character lands on: the top of the highest solid box collider of the platform.
struct LandingSurface {
    eng::Vector3 centre; // world, on the top face
    float halfWidth = 0;
};
std::optional<LandingSurface> FindLandingSurface(eng::SceneObject& platform);
// The same in two halves, for a caller that asks every frame: the boxes a platform can land on (its
// make-up is fixed once built), then the surface they give now (they move, shrink and turn solid).
std::vector<eng::Ref<eng::BoxCollider>> LandingBoxes(eng::SceneObject& platform);
std::optional<LandingSurface> SurfaceOf(const std::vector<eng::Ref<eng::BoxCollider>>& boxes);

} // namespace game
