// SPDX-License-Identifier: MIT
#pragma once
// The consent platform stand-in (the ads SDK's user messaging part): request parameters, the consent
// information update and the consent form shown if required. The form is answered by the person in the
// desktop app (FormOnScreen / AnswerForm) or by the script in tests and the drive interface.
// Completions run on the main thread at a later frame than the call. Main thread only.
// No network (the World's AppService reachability): the information update, and loading a form that is
// required, fail with the internet error (code 2); the next call once the network is back goes through.

#include "platform/core/Service.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
    // How the error reads in a log line.
    std::string ToString() const { return "Consent error " + std::to_string(errorCode) + ": " + message; }
};

using ConsentCallback = std::function<void(std::optional<FormError>)>;

// What the next consent flows meet.
struct ConsentScript {
    bool required = false;             // the form must be shown (as for a user in the EEA)
    std::string updateError;           // non-empty: the information update fails with it
    std::string formError;             // non-empty: loading the form fails with it
    std::optional<double> answerAfter; // unscaled seconds until the scripted answer; unset: a person answers
};

// What the desktop app shows while the form waits for an answer.
struct ConsentFormView {
    std::string title = "Privacy choices";
    std::string text = "This test app and its advertising partners would like your consent to use your data.";
    double shownFor = 0; // seconds
};

class ConsentPlatform : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 60};
    explicit ConsentPlatform(World& world) : world_(world) {}

    ConsentScript script;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done);
    void LoadAndShowConsentFormIfRequired(ConsentCallback done);

    std::optional<ConsentFormView> FormOnScreen() const;
    // The person (or the drive interface) answers the form on screen. False when none is shown.
    bool AnswerForm();

    // What the app asked, for tests.
    int updateRequests = 0;
    int formRequests = 0;
    int formsShown = 0;
    std::optional<ConsentRequestParameters> lastParameters;
    bool infoUpdated = false;

    void OnStage(World& world, FrameStage stage) override;

private:
    struct Pending {
        ConsentCallback done;
        std::optional<FormError> error;
    };
    World& world_;
    std::vector<Pending> completions_; // run at the next frame
    struct Form {
        ConsentCallback done;
        double shownAt;
        std::optional<double> answerAt;
    };
    std::optional<Form> form_;
};

// The calls as the app makes them, over the current World's ConsentPlatform.
struct ConsentInformation {
    static void Update(const ConsentRequestParameters& parameters, ConsentCallback done);
};
struct ConsentForm {
    static void LoadAndShowConsentFormIfRequired(ConsentCallback done);
};

} // namespace eng
