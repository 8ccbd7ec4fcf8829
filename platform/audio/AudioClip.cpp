// SPDX-License-Identifier: MIT
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace eng {

void to_json(nlohmann::json& j, const AudioClip& c) {
    j = c.name_;
}

// Moves the samples into one shared read-only buffer, which copies of the clip and the voices
// playing it hold jointly.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::make_shared<const std::vector<float>>(std::move(samples))),
      sampleRate_(sampleRate) {
    JJ_ASSERT(sampleRate > 0, "An audio clip needs a positive sample rate (44100 is the default).");
}

std::span<const float> AudioClip::samples() const {
    // A default-constructed clip has no buffer at all, so there is nothing to dereference.
    if (!samples_) return {};
    return {samples_->data(), samples_->size()};
}

} // namespace eng
