// SPDX-License-Identifier: MIT
// The consent platform stand-in: information update, the form if required, scripted and personal answers.
#include "platform/sdk/ConsentPlatform.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The tests script the platform object of this World and then drive it through the static
// functions of ConsentInformation and ConsentForm, which take no World as an argument.
class ConsentTest : public ::testing::Test {
protected:
    eng::World world;
    eng::ConsentPlatform& consent = world.Get<eng::ConsentPlatform>();

    struct Outcome {
        // Separates a flow still running from one that ended well, since the error is empty in
        // both.
        bool done = false;
        std::optional<eng::FormError> error;
    };
    // Update, then (when the update succeeded) the form; the outcome of the last step, filled in when it
    // ends.
    std::shared_ptr<Outcome> RunFlow(int frames) {
        // Shared with the callbacks, because the frame limit can end RunFlow before they have run.
        // A caller can then keep running frames and see the same outcome fill in.
        auto out = std::make_shared<Outcome>();
        eng::ConsentRequestParameters params;
        params.consentDebugSettings = eng::ConsentDebugSettings{eng::DebugGeography::EEA, {"HASH"}};
        eng::ConsentInformation::Update(params, [out](std::optional<eng::FormError> e) {
            if (e) {
                *out = {true, e};
                // A failed update is the end of the flow, and the form is not requested.
                return;
            }
            eng::ConsentForm::LoadAndShowConsentFormIfRequired([out](std::optional<eng::FormError> f) {
                *out = {true, f};
            });
        });
        // Stops at the first finished outcome. When the frames run out first, the outcome comes
        // back with done still false.
        for (int i = 0; i < frames && !out->done; ++i)
            world.Frame();
        return out;
    }
};

TEST_F(ConsentTest, TheUpdateAndTheFormCompleteOrFailAsScripted) {
    struct Case {
        const char* name;
        bool required;
        std::string updateError, formError;
        std::string errorPart; // empty: completes without an error
        int formsShown;
    } cases[] = {
        {"not required", false, "", "", "", 0},
        {"update error", true, "Offline", "", "Offline", 0},
        {"form error", true, "", "Form unavailable", "Form unavailable", 0},
        {"required, answered", true, "", "", "", 1},
    };
    // Half a second is about 30 frames, well inside the 120 that each row may use.
    consent.script.answerAfter = 0.5;
    for (const auto& c : cases) {
        // The rows share one platform object, so the counter has to start again for each of them.
        consent.formsShown = 0;
        consent.script.required = c.required;
        consent.script.updateError = c.updateError;
        consent.script.formError = c.formError;
        auto out = RunFlow(120);
        ASSERT_TRUE(out->done) << c.name;
        EXPECT_EQ(out->error.has_value(), !c.errorPart.empty()) << c.name;
        if (out->error) {
            EXPECT_NE(out->error->ToString().find(c.errorPart), std::string::npos) << c.name;
        }
        EXPECT_EQ(consent.formsShown, c.formsShown) << c.name;
    }
    // Holds the parameters of the latest update. Each row passes the same ones, so checking once
    // after the loop is enough.
    ASSERT_TRUE(consent.lastParameters);
    EXPECT_FALSE(consent.lastParameters->tagForUnderAgeOfConsent);
    EXPECT_EQ(consent.lastParameters->consentDebugSettings->testDeviceHashedIds,
              (std::vector<std::string>{"HASH"}));
}

TEST_F(ConsentTest, ARequiredFormWaitsForItsAnswerOnScreen) {
    consent.script.required = true;
    consent.script.answerAfter = 2.0;
    auto out = RunFlow(100); // 1.67 s
    EXPECT_FALSE(out->done);
    ASSERT_TRUE(consent.FormOnScreen());
    // The form has been up for nearly all of the 1.67 s, less the first frames that the update
    // took.
    EXPECT_GT(consent.FormOnScreen()->shownFor, 1.5);

    consent.script.answerAfter.reset(); // the next form waits for the person
    bool answered = false;
    // Thirty more frames add 0.5 s and bring the total to about 2.17 s, past the answer scripted
    // at 2 s. Clearing answerAfter does not affect the form already on screen.
    for (int i = 0; i < 30 && !answered; ++i) {
        world.Frame();
        answered = !consent.FormOnScreen();
    }
    EXPECT_TRUE(answered) << "the scripted answer came at 2 s";
    // The form leaves the screen first, and one more frame gives the completion callback time to
    // run.
    world.Frame();
    EXPECT_TRUE(out->done);
    EXPECT_FALSE(out->error);

    // No answer is scripted now, so even 600 frames, about ten seconds, leave the form open.
    auto personal = RunFlow(600);
    EXPECT_FALSE(personal->done) << "nobody answered";
    EXPECT_TRUE(consent.AnswerForm());
    EXPECT_FALSE(consent.AnswerForm()) << "nothing left on screen";
    world.Frame();
    EXPECT_TRUE(personal->done);
    EXPECT_FALSE(personal->error);
}

// The World is new and no update has run in it, so the request must end with an error within one
// frame.
TEST_F(ConsentTest, TheFormCannotLoadBeforeTheConsentInformationIsUpToDate) {
    std::optional<eng::FormError> error;
    bool done = false;
    eng::ConsentForm::LoadAndShowConsentFormIfRequired([&](auto e) {
        error = e;
        done = true;
    });
    world.Frame();
    ASSERT_TRUE(done);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("update it first"), std::string::npos);
}

} // namespace
