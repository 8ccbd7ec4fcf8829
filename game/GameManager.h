// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

// The game scene's frame around Player (same object): the roster carousel before the first launch,
// purchases with stored coins, the run's score and the stored best, pause, retry and the way home.
class GameManager : public eng::Component {
    JJ_COMPONENT(GameManager)
public:
    // --- set by the scene ---
    std::vector<int> buydummy; // price of each roster character, by roster index
    eng::Ref<eng::Image> buy;
    eng::Ref<eng::Text> buytext;
    eng::Ref<eng::GameObject> pauseobj;
    eng::Ref<eng::Image> leftimg, rightimg;
    eng::Ref<eng::Text> scoretext, bestscoretext;
    std::vector<eng::Ref<eng::GameObject>> players; // 12, 2 units apart inside playersholder
    eng::Ref<eng::GameObject> playersholder;
    eng::Ref<eng::Image> panelimage;
    std::vector<eng::Sprite> panelimages;

    // --- run state ---
    bool unlocked = false;

    // --- process-wide, never stored ---
    static int score;
    static eng::Ref<GameManager> instance;
    static int player; // selected character, 1-based
    static int n1;     // background drawn for this run

    void CheckLocks();
    void Left();
    void Right();
    void BuyNew();
    void UnLockAll();
    void HidePlayers();
    void IncreaseScore();
    void GameActions(std::string name1);
    void ShowPause();
    void HidePause();
    void Home();
    void HomePage();
    void Retry();
    void RetryLevel();
    void MoreGames();

    void Awake() override;
    void Update() override;
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;
    static void InspectStatics(nlohmann::json& fields);

    // The stored-settings key that marks character n (1-based) as owned.
    static std::string OwnedKey(int n) { return "Player" + std::to_string(n); }

private:
    bool SavePanelShown() const;
    void SlideTo(int index, float seconds);
};
