// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class SceneObject;
class Image;
class Text;
} // namespace eng

// The game scene's frame around Player (same object): the roster carousel before the first launch,
// purchases with stored coins, the run's score and the stored best, pause, retry and the way home.
class GameManager : public eng::Component {
    JJ_COMPONENT(GameManager)
public:
    // --- set by the scene ---
    JJ_FIELD(std::vector<int>, buydummy); // price of each roster character, by roster index
    JJ_FIELD(eng::Ref<eng::Image>, buy);
    JJ_FIELD(eng::Ref<eng::Text>, buytext);
    JJ_FIELD(eng::Ref<eng::SceneObject>, pauseobj);
    JJ_FIELD(eng::Ref<eng::Image>, leftimg);
    JJ_FIELD(eng::Ref<eng::Image>, rightimg);
    JJ_FIELD(eng::Ref<eng::Text>, scoretext);
    JJ_FIELD(eng::Ref<eng::Text>, bestscoretext);
    JJ_FIELD(std::vector<eng::Ref<eng::SceneObject>>, players); // 12, 2 units apart inside playersholder
    JJ_FIELD(eng::Ref<eng::SceneObject>, playersholder);
    JJ_FIELD(eng::Ref<eng::Image>, panelimage);
    JJ_FIELD(std::vector<eng::Sprite>, panelimages);

    // --- run state ---
    JJ_FIELD(bool, unlocked) = false;

    // --- process-wide, never stored ---
    JJ_CLASS_FIELD(int, score, 0);
    JJ_INSTANCE(instance);
    JJ_CLASS_FIELD(int, player, 1); // selected character, 1-based
    JJ_CLASS_FIELD(int, n1, 0);     // background drawn for this run

    JJ_METHOD(void, CheckLocks)();
    JJ_METHOD(void, Left)();
    JJ_METHOD(void, Right)();
    JJ_METHOD(void, BuyNew)();
    JJ_METHOD(void, UnLockAll)();
    JJ_METHOD(void, HidePlayers)();
    JJ_METHOD(void, IncreaseScore)();
    JJ_METHOD(void, GameActions)(std::string name1);
    JJ_METHOD(void, ShowPause)();
    JJ_METHOD(void, HidePause)();
    JJ_METHOD(void, Home)();
    JJ_METHOD(void, HomePage)();
    JJ_METHOD(void, Retry)();
    JJ_METHOD(void, RetryLevel)();
    JJ_METHOD(void, MoreGames)();

    void OnCreated() override;
    void OnFrame() override;

    // The stored-settings key that marks character n (1-based) as owned.
    static std::string OwnedKey(int n) { return "Player" + std::to_string(n); }

private:
    bool SavePanelShown() const;
    void SlideTo(int index, float seconds);
};
