// SPDX-License-Identifier: MIT
#include "legacy/RatePage.h"

#include "legacy/PageAnims.h"
#include "platform/app/Application.h"
#include "platform/core/ClassDesc.h"
#include "platform/storage/StoredSettings.h"

using legacy::Show;

namespace {
// Runs the rating pop-up: Open hides the stars and both buttons, StarClick reveals one button, and
// either button stores IsRated, raises the success event and closes the page. The address of this
// slot, not its value, is the key to each World's listener list.
const char kRateSuccessSlot = 0;
} // namespace

eng::Listeners<>& RatePage::RateSuccessCallBack() {
    return eng::ClassFields(eng::CurrentWorld()).Get<eng::Listeners<>>(&kRateSuccessSlot, [] {
        return eng::Listeners<>{};
    });
}

void RatePage::RaiseRateSuccess() {
    RateSuccessCallBack().Invoke();
}

void RatePage::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void RatePage::Open() {
    sceneObject().SetShown(true);
    for (auto& star : FillStars)
        Show(star.Get(), false);
    Show(ThankYouBtn.Get(), false);
    Show(RateBtn.Get(), false);
    legacy::SlideIn(PopUp.Get());
}

void RatePage::StarClick(int StarCount) {
    Show(RateBtn.Get(), false);
    Show(ThankYouBtn.Get(), false);
    // A StarCount of 3 shows indexes 0 to 2; a count above the list's size shows every star.
    for (size_t i = 0; i < FillStars.size(); ++i)
        if (static_cast<int>(i) < StarCount) Show(FillStars[i].Get(), true);
    Show(StarCount >= 4 ? RateBtn.Get() : ThankYouBtn.Get(), true);
}

void RatePage::ThankYouClick() {
    // Stored before the event is raised, so a listener that reads IsRated already finds "true".
    eng::StoredSettings::SetString("IsRated", "true");
    RaiseRateSuccess();
    Close();
}

void RatePage::RateClick() {
    eng::StoredSettings::SetString("IsRated", "true");
    eng::Application::OpenURL("market://details?id=" + eng::Application::identifier());
    RaiseRateSuccess();
    Close();
}

void RatePage::Close() {
    sceneObject().SetShown(false);
}
