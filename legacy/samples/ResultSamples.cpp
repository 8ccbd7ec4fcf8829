// SPDX-License-Identifier: MIT
#include "legacy/LCMoreGames.h"
#include "legacy/LegacyCalls.h"
#include "legacy/PageAnims.h"
#include "legacy/samples/InGameSample.h"
#include "legacy/samples/LevelCompleteSample.h"
#include "legacy/samples/LevelFailSample.h"
#include "platform/core/Scene.h"

namespace {
// The more-games strip outlives the scene: it goes with the level-complete page.
void CloseMoreGames() {
    if (LCMoreGames* strip = LCMoreGames::instance().Get()) strip->Close();
}

void ReloadActiveScene() {
    CloseMoreGames();
    eng::Scenes::Load(eng::Scenes::Active().name);
}
} // namespace

void LevelCompleteSample::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void LevelCompleteSample::Open() {
    sceneObject().SetShown(true);
    if (CoinsTxt) CoinsTxt->text = "Reward:" + std::to_string(LvlCompleteCoins);
    legacy::SlideIn(PopUp.Get());
    // Built for the entries the catalogue holds now, whose pictures have had the level's time to arrive.
    if (LCMoreGames* strip = LCMoreGames::instance().Get()) {
        strip->CreateMGList(legacy::calls::MoreGamesCount());
        strip->Open();
    }
}

void LevelCompleteSample::Close() {
    CloseMoreGames();
    eng::Scenes::Load("MenuSample");
}
void LevelCompleteSample::RetryBtnClick() {
    ReloadActiveScene();
}
void LevelCompleteSample::NextBtnClick() {
    ++InGameSample::CurrentLvl();
    ReloadActiveScene();
}

void LevelFailSample::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void LevelFailSample::Open() {
    sceneObject().SetShown(true);
    legacy::SlideIn(PopUp.Get());
}

void LevelFailSample::Close() {
    eng::Scenes::Load("MenuSample");
}
void LevelFailSample::RetryBtnClick() {
    ReloadActiveScene();
}
