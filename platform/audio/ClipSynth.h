// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace eng {

enum class Wave { Sine, Triangle, Square, Saw };

// Loudness over a sound's life, in seconds: a linear rise over `attack`, a linear fall to `sustain`
// (0..1) over `decay`, held there, and a linear fade to silence over the last `release` seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.02f;
    // The gain at time t of a sound `duration` seconds long.
    float At(float t, float duration) const;
};

// Makes short clips from code, so the app ships no sound files. Every clip is deterministic (noise
// comes from a seeded generator), mono, at 44100 Hz, with samples kept inside -1..1.
class ClipSynth {
public:
    static constexpr int kRate = AudioClip::kDefaultSampleRate;

    static AudioClip Tone(std::string name, float hz, float seconds, Wave wave = Wave::Sine,
                          Envelope env = {}, float gain = 0.5f);
    // The pitch glides from `fromHz` to `toHz` (evenly in pitch, not in Hz).
    static AudioClip Sweep(std::string name, float fromHz, float toHz, float seconds, Wave wave = Wave::Sine,
                           Envelope env = {}, float gain = 0.5f);
    // White noise through a low-pass filter whose cutoff glides from `fromHz` to `toHz`.
    static AudioClip Noise(std::string name, float seconds, float fromHz, float toHz, Envelope env = {},
                           float gain = 0.5f, uint32_t seed = 1);

    struct Part {
        const AudioClip* clip;
        float offset; // seconds from the start
        float gain = 1;
    };
    // The parts summed at their offsets (a chord, an arpeggio, a tone over a noise burst).
    static AudioClip Layer(std::string name, std::initializer_list<Part> parts);

    // The game's sounds.
    static AudioClip SwipeWhoosh();   // "swipe": a rising airy whoosh, 0.35 s
    static AudioClip BottleClink();   // "bottle": a glassy clink over a soft thud, 0.4 s
    static AudioClip FailSound();     // "fail": a falling two-step groan, 0.8 s
    static AudioClip PickupSparkle(); // "sparkle": a quick rising arpeggio of bells, 0.45 s
    static AudioClip ButtonClick();   // "click": a short tick, 0.05 s
};

} // namespace eng
