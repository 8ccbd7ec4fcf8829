// SPDX-License-Identifier: MIT
#include "legacy/ImageLoader.h"

#include "legacy/LegacyText.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/JavaStandIns.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Gui.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using eng::Log;

// Drives one progress display from two sources and draws the menu advert's close button.
// loadImageForMenuAd checks the flag and starts LoadImage, which stores the request that OnFrame
// then polls. A scene load handed over in AsyncOperationObj goes first, and the download shows
// only while there is none. Closing the advert destroys its object and disables the component.
void ImageLoader::OnCreated() {
    if (ProgressBar) progressBarLocalScale = ProgressBar->transform().localScale();
}

void ImageLoader::OnStarted() {
    mee() = this;
    if (!closeBtn.normal.background) {
        Log::Warning("Hello...Pls add Close button image to the CloseBtn style in ImageLoader");
        eng::AndroidJavaClass messages(eng::kPassMsgActivityClass);
        messages.CallStatic("ShowMessage", {"Check: Close Button In ImageLoader."});
    }
}

// Takes p from 0 to 1. The percentage is cut, not rounded, so 0.456 shows as 45%. Only fillBar
// changes on screen here; the scale is just stored.
void ImageLoader::ShowProgress(float p) {
    progressScaleValue = p;
    progressBarLocalScale.x = p;
    if (fillBar) fillBar->fillAmount = p;
    if (ProgressStatus) ProgressStatus->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

void ImageLoader::OnFrame() {
    if (AsyncOperationObj) {
        const float progress = AsyncOperationObj();
        Log::Info("---- loading progres status::" + legacy::NumberText(progress));
        // Scaled up so the bar fills before the load reports 1: 0.5 shows as 57%, and 0.87 gives
        // 1.0005, which the clamp holds at 1.
        ShowProgress(std::clamp(progress * 1.15f, 0.0f, 1.0f));
    } else if (isShowingMenuAd && www2) {
        if (www2->IsDone() && (www2->IsNetworkError() || www2->IsHttpError())) {
            // A download that failed says so rather than standing at what it had reached.
            ShowProgress(0.0f);
            // Written after ShowProgress, which would otherwise replace it with 0%.
            if (ProgressStatus) ProgressStatus->text = "Failed";
        } else {
            ShowProgress(std::clamp(www2->Progress(), 0.0f, 1.0f));
        }
    }
}

eng::Rect ImageLoader::CloseButtonRect(int width, bool leftSide) {
    // A width of 540 gives a side of 36 and x = 45 on the left or 495 on the right, where the
    // button ends at 531.
    const int side = width / 15;
    const int x = leftSide ? width / 12 : width - width / 12;
    return {static_cast<float>(x), 10.0f, static_cast<float>(side), static_cast<float>(side)};
}

void ImageLoader::OnImmediateGui() {
    // Once the advert is gone there is no button to draw or press.
    if (!menuImg) return;
    if (eng::ImmediateGui::Button(CloseButtonRect(eng::Screen::width(), closeButtonIsLeftSide), "", closeBtn))
        menuClickFun();
}

void ImageLoader::loadImageForMenuAd(std::string menuAdVal, std::string imageToLoad) {
    // The flag is a 32-bit number; a text that is none, or does not fit, is 0 (never wrapped into range).
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long long parsed = std::strtoll(menuAdVal.c_str(), &end, 10);
    // "1" passes; "", "1x" and "4294967297" all become 0.
    const bool number = end && end != menuAdVal.c_str() && *end == '\0' && errno != ERANGE &&
                        parsed >= INT32_MIN && parsed <= INT32_MAX;
    const int value = number ? static_cast<int>(parsed) : 0;
    if (value != 1) {
        Log::Info("qelmar nomenu ad require..");
        if (menuLevelLoadTime != 0) CallLater("loadmenusomedelay", static_cast<float>(menuLevelLoadTime));
        return;
    }
    if (imageToLoad.size() > 2) RunRoutine(LoadImage(std::move(imageToLoad)));
}

eng::Routine ImageLoader::LoadImage(std::string imgg) {
    isShowingMenuAd = true;
    www2 = world().Get<eng::HttpService>().client().Get(imgg);
    // The local copy keeps this request alive and in use even if www2 is replaced during the wait.
    std::shared_ptr<eng::HttpRequest> request = www2;
    // A named wait: a temporary holding a capture inside co_await is destroyed twice by this compiler.
    eng::WaitUntil done([request] { return request->IsDone(); });
    co_await done;
    if (request->IsNetworkError() || request->IsHttpError())
        Log::Info("qelmar pic png NOT loaded IO=" + imgg + " (" + request->Error() + ")");
}

void ImageLoader::menuClickFun() {
    if (menuImg) world().Destroy(menuImg.Get());
    menuImg = nullptr;
    SetEnabled(false);
}
