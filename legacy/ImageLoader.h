// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/GuiService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Downloads the menu advert's picture, shows the progress of that download (or of a scene load handed
// over) on a bar and a percentage text, and draws the advert's immediate-mode close button.
class ImageLoader : public eng::Component {
    JJ_COMPONENT(ImageLoader)
public:
    JJ_FIELD(eng::Ref<eng::SceneObject>, menuImg);
    JJ_FIELD(std::string, menuLevelName) = "EnterUrMenupageName";
    JJ_FIELD(std::string, gamePackageName) = "YouPackageName";
    JJ_FIELD(bool, isPortraitGame) = true;
    JJ_CLASS_FIELD(bool, needChartBoost, true);
    eng::GuiStyle closeBtn;
    JJ_READ("closeBtn", self.closeBtn.normal.background.name);
    JJ_CLASS_FIELD(eng::Ref<ImageLoader>, mee, nullptr);
    JJ_FIELD(int, menuLevelLoadTime) = 1;
    JJ_FIELD(bool, closeButtonIsLeftSide) = false;
    JJ_FIELD(eng::Ref<eng::SceneObject>, ProgressBar);
    JJ_FIELD(eng::Ref<eng::Image>, fillBar);
    // The scene load whose progress (0 to 1) the bar tracks, when a caller hands one over.
    std::function<float()> AsyncOperationObj;
    JJ_READ("AsyncOperationObj", static_cast<bool>(self.AsyncOperationObj));
    JJ_FIELD(eng::Vector3, progressBarLocalScale) = {1, 1, 1};
    JJ_FIELD(float, progressScaleValue) = 0;
    std::shared_ptr<eng::HttpRequest> www2;
    JJ_READ("www2", self.www2 ? std::optional<std::string>(self.www2->Url()) : std::nullopt);
    JJ_FIELD(bool, isShowingMenuAd) = false;
    JJ_FIELD(eng::Ref<eng::Text>, ProgressStatus);

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnImmediateGui() override;

    JJ_METHOD(void, loadImageForMenuAd)(std::string menuAdVal, std::string imageToLoad);
    JJ_METHOD(eng::Routine, LoadImage)(std::string imgg);
    JJ_METHOD(void, menuClickFun)();
    JJ_METHOD(void, loadmenusomedelay)() {}
    JJ_METHOD(void, MovementControl)(eng::Vector2 position) {}

    // The close button's rectangle on a screen `width` pixels wide (integer divisions).
    static eng::Rect CloseButtonRect(int width, bool leftSide);

private:
    void ShowProgress(float p);
};
