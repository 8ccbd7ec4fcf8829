// SPDX-License-Identifier: MIT
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace eng;

namespace {

// Summing in double keeps rounding small over thousands of samples. An empty span gives 0 instead
// of dividing by zero.
float Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / double(s.size())));
}

// Every sample has the same value, so a mixed output sample can be worked out by hand as value
// times gain times master volume, added up over the voices.
AudioClip Constant(std::string name, float value, size_t frames, int rate = 44100) {
    return AudioClip(std::move(name), std::vector<float>(frames, value), rate);
}

} // namespace

TEST(AudioSynth, TheGameSoundsAreAudibleFiniteBoundedAndTheSameEveryRun) {
    struct Case {
        std::function<AudioClip()> make;
        const char* name;
        float seconds;
    };
    const std::vector<Case> cases{{ClipSynth::SwipeWhoosh, "swipe", 0.35f},
                                  {ClipSynth::BottleClink, "bottle", 0.4f},
                                  {ClipSynth::FailSound, "fail", 0.8f},
                                  {ClipSynth::PickupSparkle, "sparkle", 0.45f},
                                  {ClipSynth::ButtonClick, "click", 0.05f}};
    for (const Case& c : cases) {
        AudioClip clip = c.make();
        EXPECT_EQ(clip.name(), c.name);
        EXPECT_EQ(clip.sampleRate(), 44100);
        EXPECT_NEAR(clip.length(), c.seconds, 0.02f) << c.name;
        // One flag collects the result over the whole clip, so a bad clip is reported once and not
        // once per sample.
        bool finiteAndBounded = true;
        for (float s : clip.samples())
            finiteAndBounded &= std::isfinite(s) && s >= -1 && s <= 1;
        EXPECT_TRUE(finiteAndBounded) << c.name;
        EXPECT_GT(Rms(clip.samples()), 0.02f) << c.name << " is too quiet to hear";
        EXPECT_LT(std::abs(clip.samples().back()), 0.05f) << c.name << " ends with a click";
        // The clip is built a second time and compared sample by sample, so noise in a sound has
        // to repeat exactly from one call to the next.
        AudioClip again = c.make();
        EXPECT_TRUE(std::ranges::equal(clip.samples(), again.samples())) << c.name;
    }
}

TEST(AudioSynth, ToneAndEnvelopeShapeTheSignal) {
    // A 441 Hz sine at 44100 Hz repeats every 100 samples.
    AudioClip tone = ClipSynth::Tone("t", 441, 0.1f, Wave::Sine, {0, 0, 1, 0}, 0.5f);
    // 0.1 s at 44100 Hz is 4410 frames. This is an ASSERT because the fixed indices below would
    // read past the end of a shorter clip.
    ASSERT_EQ(tone.frames(), 4410u);
    auto s = tone.samples();
    // With a period of 100 samples, index 25 is the crest (0.5 times sin 90°), 75 is the trough,
    // and 125 is the crest one period later.
    EXPECT_NEAR(s[25], 0.5f, 1e-3f);
    EXPECT_NEAR(s[75], -0.5f, 1e-3f);
    EXPECT_NEAR(s[125], s[25], 1e-3f);
    // 4410 frames hold 44.1 periods, not a whole number, so the result is only close to 0.5 /
    // sqrt(2). The odd tenth of a period shifts it by about 0.0003, inside the tolerance.
    EXPECT_NEAR(Rms(s), 0.5f / std::sqrt(2.0f), 1e-3f);

    // Rise 0.1 s to full, fall 0.1 s to the level 0.5, hold, then release over the last 0.1 s of a
    // 1 s sound. At 0.15 the fall is half done, giving 0.75; at 0.95 the release is half done,
    // giving 0.25; past the end the level is 0.
    Envelope env{0.1f, 0.1f, 0.5f, 0.1f};
    EXPECT_FLOAT_EQ(env.At(0.05f, 1), 0.5f);  // rising
    EXPECT_FLOAT_EQ(env.At(0.15f, 1), 0.75f); // falling to sustain
    EXPECT_FLOAT_EQ(env.At(0.5f, 1), 0.5f);   // sustained
    EXPECT_FLOAT_EQ(env.At(0.95f, 1), 0.25f); // released
    EXPECT_FLOAT_EQ(env.At(1.5f, 1), 0);

    // The two calls differ only in the last argument, so a difference at the same index can come
    // from nothing else.
    AudioClip n1 = ClipSynth::Noise("n", 0.1f, 500, 500, {0, 0, 1, 0}, 0.5f, 1);
    AudioClip n2 = ClipSynth::Noise("n", 0.1f, 500, 500, {0, 0, 1, 0}, 0.5f, 2);
    EXPECT_GT(Rms(n1.samples()), 0.01f);
    EXPECT_NE(n1.samples()[100], n2.samples()[100]) << "the seed picks the noise";
}

TEST(AudioMixer, MasterVolumeScalesTheMixAndTheMixStaysInRange) {
    AudioMixer mixer;
    // 0.3 * 1 + 0.2 * 0.5 = 0.4, expected in all 8 floats, which are 4 frames of 2 channels.
    mixer.Play(Constant("a", 0.3f, 100), 1);
    mixer.Play(Constant("b", 0.2f, 100), 0.5f);
    std::vector<float> out(8);
    mixer.Render(out.data(), 4, 2);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 0.4f);
    // Only 4 of the 100 frames have been used, so both voices still sound and the same 0.4 is
    // halved to 0.2.
    mixer.SetMasterVolume(0.5f);
    mixer.Render(out.data(), 4, 2);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 0.2f);
    // A volume above the range is clamped to 1, not rejected.
    mixer.SetMasterVolume(7);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 1);
    // Five voices of 0.9 on top of the earlier 0.4 add up to 4.9, which has to come out limited to
    // 1.
    for (int i = 0; i < 5; ++i)
        mixer.Play(Constant("loud", 0.9f, 100), 1);
    mixer.Render(out.data(), 4, 2);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 1.0f);
    mixer.SetMasterVolume(0);
    mixer.Render(out.data(), 4, 2);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(AudioMixer, VoicesEndAfterTheirClipAtAnySampleRateAndAreCapped) {
    AudioMixer mixer(44100);
    // Each clip frame covers two output frames, as 22050 is half of 44100. Indices 198 and 201 lie
    // on either side of the end at 200, leaving the samples right at the edge unchecked.
    mixer.Play(Constant("half-rate", 1, 100, 22050), 1); // lasts 200 output frames
    std::vector<float> out(300);
    mixer.Render(out.data(), 300);
    EXPECT_FLOAT_EQ(out[198], 1);
    EXPECT_FLOAT_EQ(out[201], 0);
    // A voice that has run out is no longer counted, even before CollectFinished is called.
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
    mixer.CollectFinished();

    // Eight more plays than there is room for: the count stops at the cap. Which voices are kept
    // is not checked.
    for (size_t i = 0; i < AudioMixer::kMaxVoices + 8; ++i)
        mixer.Play(Constant("c", 0.01f, 1000), 1);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
    mixer.StopAll();
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST(AudioMixer, TheAudioThreadCanMixWhileTheMainThreadPlays) {
    AudioMixer mixer;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> out(512 * 2);
        while (!stop.load()) {
            mixer.Render(out.data(), 512, 2);
            blocks.fetch_add(1);
        }
    });
    AudioClip clip = ClipSynth::ButtonClick();
    for (int i = 0; i < 2000; ++i) {
        mixer.Play(clip, 0.5f);
        // Collecting between plays makes both kinds of main-thread call overlap with Render.
        if (i % 16 == 0) mixer.CollectFinished();
    }
    // The plays may all finish before the audio thread gets going. Waiting for 50 blocks
    // guarantees that some mixing really took place.
    while (blocks.load() < 50)
        std::this_thread::yield();
    // The thread uses `mixer`, `stop` and `blocks` by reference, so it must be joined before they
    // go out of scope; destroying a std::thread that is still joinable would also end the program.
    stop = true;
    audio.join();
    EXPECT_LE(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
}

TEST(AudioService, OneShotsAreLoggedAndTheirVoicesEndWithTheClipOnTheSilentBackend) {
    World world;
    AudioService& audio = world.Get<AudioService>();
    EXPECT_EQ(audio.backend().Name(), "silent");
    auto* source = world.CreateObject("Player")->AddComponent<AudioSource>();
    AudioClip clip = Constant("bottle", 0.5f, 4410); // 0.1 s: about six frames of 1/60 s
    source->PlayClip(clip);
    source->PlayClip(clip, 0.5f);
    EXPECT_EQ(audio.PlayedCount("bottle"), 2);
    EXPECT_EQ(audio.PlayedCount("fail"), 0);
    EXPECT_EQ(audio.ActiveVoices(), 2u);
    // Five frames are about 0.083 s, short of the clip's 0.1 s. The sixth lands right on the end,
    // so a seventh is run before checking that the voices are gone.
    for (int i = 0; i < 5; ++i)
        world.Frame();
    EXPECT_EQ(audio.ActiveVoices(), 2u);
    world.Frame();
    world.Frame();
    EXPECT_EQ(audio.ActiveVoices(), 0u);

    // The source's volume and the gain of the call multiply: 0.8 * 0.5 = 0.4.
    source->volume = 0.8f;
    source->PlayClip(clip, 0.5f);
    source->mute = true;
    source->PlayClip(clip);
    ASSERT_EQ(audio.Played().size(), 4u);
    EXPECT_FLOAT_EQ(audio.Played()[2].gain, 0.4f);
    EXPECT_FLOAT_EQ(audio.Played()[3].gain, 0.0f) << "a muted source still counts as played";
    EXPECT_EQ(audio.PlayedCount("bottle"), 4);
    audio.ClearPlayed();
    EXPECT_EQ(audio.PlayedCount("bottle"), 0);
}

TEST(AudioService, AHiddenSourceOrAnEmptyClipPlaysNothingAndSaysWhy) {
    World world;
    AudioService& audio = world.Get<AudioService>();
    auto* source = world.CreateObject("menu")->AddComponent<AudioSource>();
    Log::SetCapture(true);
    // Drops whatever was captured earlier, so the checks below can match only messages from this
    // test.
    Log::TakeCaptured();
    source->PlayClip(AudioClip{});
    EXPECT_TRUE(Log::Contains("empty AudioClip", LogLevel::Warning));
    source->sceneObject().SetShown(false);
    source->PlayClip(ClipSynth::ButtonClick());
    EXPECT_TRUE(Log::Contains("disabled audio source", LogLevel::Warning));
    Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_EQ(audio.PlayedCount("click"), 0);
    EXPECT_EQ(audio.ActiveVoices(), 0u);
}

TEST(AudioService, TheListenerVolumeIsTheMixersMasterVolume) {
    World world;
    AudioService& audio = world.Get<AudioService>();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    audio.PlayClip(Constant("tone", 0.5f, 1000));
    // The tone is already playing, so this shows that the volume acts on running voices and not
    // only on new ones.
    AudioListener::SetVolume(0);
    std::vector<float> out(16);
    audio.mixer().Render(out.data(), 16);
    EXPECT_FLOAT_EQ(Rms(out), 0);
    EXPECT_EQ(audio.PlayedCount("tone"), 1) << "silenced, not skipped";
    AudioListener::SetVolume(1);
    // The voice has moved on by 16 frames at most out of 1000, so it is still there to be heard at
    // its full 0.5.
    audio.mixer().Render(out.data(), 16);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}
