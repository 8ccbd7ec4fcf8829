// SPDX-License-Identifier: MIT
#include "platform/window/SdlAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace eng {
namespace {

void Callback(void* userdata, Uint8* stream, int len) {
    auto* pull = static_cast<SdlAudioBackend::Pull*>(userdata);
    const size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(pull->channels));
    pull->mixer->Render(reinterpret_cast<float*>(stream), frames, pull->channels);
}

// Sound libraries below SDL (ALSA above all) print their own lines on stderr when a machine has no
// sound card, eight or more of them before SDL reports the failure. The open is done with stderr set
// aside; the caller says in one line what came of it.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

void SdlAudioBackend::PlayThrough(AudioService& audio) {
    if (auto device = Open(audio.mixer()))
        audio.SetBackend(std::move(device).value());
    else
        Log::Warning("Playing without sound: " + device.error().message);
}

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open(AudioMixer& mixer) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error{std::string("SDL audio did not start: ") + SDL_GetError()};
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->pull_.mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kDefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // about 23 ms at 44.1 kHz: short enough for a tap's click
    want.callback = Callback;
    want.userdata = &backend->pull_;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        Error error{std::string("no sound device: ") + SDL_GetError()}; // before the quit clears it
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    // The device is opened paused: the callback cannot run before these are set.
    backend->pull_.channels = got.channels;
    mixer.SetOutputRate(got.freq);
    backend->device_ = device;
    backend->rate_ = got.freq;
    backend->channels_ = got.channels;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace eng
