// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioService;

// Sound through an SDL audio device: the device's own thread pulls AudioMixer::Render (the mix times
// the master volume), so nothing happens per frame. The device closes, and stops touching the mixer,
// in the destructor. The mixer must outlive this backend (AudioService sees to that).
class SdlAudioBackend : public AudioBackend {
public:
    // Refused with a reason when there is no sound device (a machine without one plays silently).
    static Result<std::unique_ptr<SdlAudioBackend>> Open(AudioMixer& mixer);
    // The service plays through a device opened for its mixer, or, with none, silently after one warning
    // that says why ("Playing without sound: ...").
    static void PlayThrough(AudioService& audio);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl"; }
    void OnFrame(AudioMixer&, double) override {}
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // What the device thread reads; set before the device starts and never changed while it runs.
    struct Pull {
        AudioMixer* mixer = nullptr;
        int channels = 2;
    };

private:
    SdlAudioBackend() = default;
    Pull pull_;
    uint32_t device_ = 0;
    int rate_ = 0, channels_ = 0;
};

} // namespace eng
