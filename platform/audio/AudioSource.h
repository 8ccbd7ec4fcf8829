// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace eng {

// Plays clips for its object. Volume and mute are taken when a clip starts; a one-shot plays to its
// end even if the source goes away.
class AudioSource : public Component {
    JJ_COMPONENT(AudioSource)
public:
    float volume = 1; // 0..1
    bool mute = false;
    AudioClip clip; // what Play plays

    // Plays `clip` once at volume x `volumeScale`. A source that is disabled or on a hidden object
    // plays nothing and logs a warning; so does an empty clip.
    void PlayClip(const AudioClip& clip, float volumeScale = 1);
    void Play() { PlayClip(clip); }

    // Inspected as:
    JJ_READ("volume", self.volume);
    JJ_READ("mute", self.mute);
    JJ_READ("clip", self.clip.name());
};

} // namespace eng
