// SPDX-License-Identifier: MIT
#include "legacy/PageAnims.h"
#include "legacy/samples/InGameSample.h"
#include "legacy/samples/LevelCompleteSample.h"
#include "legacy/samples/LevelFailSample.h"
#include "platform/core/Scene.h"

namespace {
void ReloadActiveScene() {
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
}

void LevelCompleteSample::Close() {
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
