// SPDX-License-Identifier: MIT
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

void AudioSource::PlayClip(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayClip was called with an empty AudioClip on '" + name() +
                     "'. Assign the clip on the scene object before playing it.");
        return;
    }
    if (!IsEnabledAndShown()) {
        Log::Warning("Can not play a disabled audio source ('" + name() + "'): show its object first.");
        return;
    }
    const float gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    world().Get<AudioService>().PlayClip(oneShot, gain);
}

} // namespace eng
