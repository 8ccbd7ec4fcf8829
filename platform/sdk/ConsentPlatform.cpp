// SPDX-License-Identifier: MIT
#include "platform/sdk/ConsentPlatform.h"

#include "platform/app/Application.h"
#include "platform/core/World.h"

namespace eng {
namespace {
// Simulates a consent flow in two stages: an information update must succeed before a form can be
// requested. Both requests settle their outcome at the call and queue the callback in
// completions_, except that a form put on screen holds its callback until it is answered. OnStage
// delivers the queue and answers forms whose scripted time has come.
constexpr int kFormInternalError = 1;
constexpr int kInternetError = 2;
constexpr int kInvalidOperation = 3;

bool Online(World& world) {
    return world.Get<AppService>().NetworkReachable();
}
} // namespace

// A missing network takes precedence over the scripted error. infoUpdated is never cleared here,
// so a failed update after a successful one still leaves the form available.
void ConsentPlatform::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                               ConsentCallback done) {
    ++updateRequests;
    lastParameters = parameters;
    std::optional<FormError> error;
    if (!Online(world_))
        error = FormError{kInternetError,
                          "No internet connection: the consent information could not be updated."};
    else if (!script.updateError.empty())
        error = FormError{kFormInternalError, script.updateError};
    else
        infoUpdated = true;
    completions_.push_back({std::move(done), error});
}

void ConsentPlatform::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
    ++formRequests;
    std::optional<FormError> error;
    // The first failing check decides the error. The network matters only when a form is required,
    // whereas a scripted form error or a form already on screen fails the call even when none is.
    if (!infoUpdated)
        error = FormError{kInvalidOperation, "Consent information is not up to date: update it first."};
    else if (script.required && !Online(world_))
        error = FormError{kInternetError, "No internet connection: the consent form could not be loaded."};
    else if (!script.formError.empty())
        error = FormError{kFormInternalError, script.formError};
    else if (form_)
        error = FormError{kInvalidOperation, "A consent form is already on screen."};
    if (error || !script.required) {
        completions_.push_back({std::move(done), error});
        return;
    }
    ++formsShown;
    const double now = world_.clock().unscaledTime();
    std::optional<double> answerAt;
    // With now at 12 and answerAfter at 3, the form is answered in the first Input stage at or
    // after 15. Without answerAfter it stays until AnswerForm() is called.
    if (script.answerAfter) answerAt = now + *script.answerAfter;
    form_ = Form{std::move(done), now, answerAt};
}

std::optional<ConsentFormView> ConsentPlatform::FormOnScreen() const {
    if (!form_) return std::nullopt;
    ConsentFormView view;
    view.shownFor = world_.clock().unscaledTime() - form_->shownAt;
    return view;
}

bool ConsentPlatform::AnswerForm() {
    if (!form_) return false;
    // The callback is moved out before reset() destroys the form that holds it.
    auto done = std::move(form_->done);
    form_.reset();
    completions_.push_back({std::move(done), std::nullopt});
    return true;
}

void ConsentPlatform::OnStage(World& world, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    // Callbacks may make new requests, which then queue for the next Input stage without
    // disturbing this loop.
    auto batch = std::move(completions_);
    completions_.clear();
    for (auto& c : batch)
        if (c.done) c.done(c.error);
    // Checked after the batch, so the callback of a timed answer runs one Input stage later.
    if (form_ && form_->answerAt && world.clock().unscaledTime() >= *form_->answerAt) AnswerForm();
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, ConsentCallback done) {
    World::Current().Get<ConsentPlatform>().RequestConsentInfoUpdate(parameters, std::move(done));
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
    World::Current().Get<ConsentPlatform>().LoadAndShowConsentFormIfRequired(std::move(done));
}

} // namespace eng
