// SPDX-License-Identifier: MIT
#include "platform/audio/AudioService.h"

#include "platform/core/World.h"

namespace eng {

// Passes play requests to the mixer and keeps a record of them, starting on the silent backend
// until SetBackend replaces it. PlayOneShot starts a voice, and the end-of-frame stage lets the
// backend move on.
AudioService::AudioService(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioService::~AudioService() {
    backend_.reset();
}

void AudioService::OnStage(World& world, FrameStage stage) {
    if (stage != FrameStage::EndOfFrame) return;
    // The backend goes first, so voices it finishes in this call are collected in the same frame.
    backend_->OnFrame(mixer_, world.clock().unscaledDeltaTime());
    mixer_.CollectFinished();
}

void AudioService::PlayClip(const AudioClip& clip, float gain) {
    if (!clip) return;
    mixer_.Play(clip, gain);
    played_.push_back({clip.name(), gain, world_.clock().frameCount()});
    if (played_.size() > kPlayedKept) played_.pop_front();
    ++counts_[clip.name()];
}

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend must let go of the mixer before another one takes over.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

int AudioService::PlayedCount(std::string_view name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

void AudioService::ClearPlayed() {
    played_.clear();
    counts_.clear();
}

float AudioListener::volume() {
    return World::Current().Get<AudioService>().masterVolume();
}
void AudioListener::SetVolume(float volume) {
    World::Current().Get<AudioService>().SetMasterVolume(volume);
}

} // namespace eng
