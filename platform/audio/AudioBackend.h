// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

namespace eng {

class AudioMixer;

// Where mixed sound goes. A device backend (SDL) pulls AudioMixer::Render from its own audio
// callback and does nothing per frame; the silent one moves the voices on with the game's frames.
// A backend must stop touching the mixer before its destructor returns (close the device there).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    // Main thread, once per frame, with the frame's unscaled seconds (sound ignores the time scale).
    virtual void OnFrame(AudioMixer& mixer, double seconds) = 0;
};

// No output: voices advance by the frame time and end when their clip would have ended (the
// headless app, bots, tests).
class SilentAudioBackend : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    void OnFrame(AudioMixer& mixer, double seconds) override;

private:
    double carry_ = 0; // part-frames left over, so rounding never drifts
};

} // namespace eng
