// SPDX-License-Identifier: MIT
#include "platform/audio/ClipSynth.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// Computes the game's sound effects as samples instead of loading them. Tone and Sweep share
// Oscillator, Noise filters pseudo-random values, and all of them shape their level with
// Envelope::At. Layer adds finished clips together at time offsets, and the named effects at the
// end are built that way from short-lived parts. Everything is made at kRate, which Layer depends
// on because it adds samples index by index without resampling.
constexpr float kTwoPi = 2 * kPi;

// Rounds to the nearest frame: 12.6 frames become 13. Negative times give 0.
size_t FramesFor(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(ClipSynth::kRate) + 0.5f);
}

// One cycle of the wave at phase p in [0, 1).
float WaveAt(Wave wave, float p) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * p);
    case Wave::Triangle:
        // Starts at -1, crosses 0 at p = 0.25, peaks at 1 at p = 0.5 and falls back.
        return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square:
        return p < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

float Clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

// Frequency at fraction u of a glide that moves evenly in pitch.
float GlideHz(float fromHz, float toHz, float u) {
    // The ratio below needs two positive ends, so a glide from or to 0 is linear in Hz instead.
    // Otherwise 100 to 400 Hz passes 200 Hz at the halfway point, not 250, which is one octave in
    // each half.
    if (fromHz <= 0 || toHz <= 0) return Mathf::Lerp(fromHz, toHz, u);
    return fromHz * std::pow(toHz / fromHz, u);
}

AudioClip Oscillator(std::string name, float fromHz, float toHz, float seconds, Wave wave, Envelope env,
                     float gain) {
    const size_t n = FramesFor(seconds);
    std::vector<float> out(n);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / ClipSynth::kRate;
        out[i] = Clamp1(gain * env.At(t, seconds) * WaveAt(wave, phase));
        // Phase is summed step by step, not computed from time times frequency, so the wave stays
        // continuous while the pitch moves. A single-frame clip uses fraction 0, avoiding a
        // division by zero.
        phase += GlideHz(fromHz, toHz, n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0) /
                 ClipSynth::kRate;
        // Keeps the phase within the one cycle that WaveAt expects.
        phase -= std::floor(phase);
    }
    return AudioClip(std::move(name), std::move(out), ClipSynth::kRate);
}

} // namespace

float Envelope::At(float t, float duration) const {
    if (t < 0 || t > duration) return 0;
    float level;
    if (attack > 0 && t < attack)
        level = t / attack;
    else if (decay > 0 && t < attack + decay)
        level = Mathf::Lerp(1.0f, sustain, (t - attack) / decay);
    else
        level = sustain;
    const float left = duration - t;
    if (release > 0 && left < release) level *= left / release;
    return Mathf::Clamp01(level);
}

AudioClip ClipSynth::Tone(std::string name, float hz, float seconds, Wave wave, Envelope env, float gain) {
    return Oscillator(std::move(name), hz, hz, seconds, wave, env, gain);
}

AudioClip ClipSynth::Sweep(std::string name, float fromHz, float toHz, float seconds, Wave wave, Envelope env,
                           float gain) {
    return Oscillator(std::move(name), fromHz, toHz, seconds, wave, env, gain);
}

AudioClip ClipSynth::Noise(std::string name, float seconds, float fromHz, float toHz, Envelope env,
                           float gain, uint32_t seed) {
    const size_t n = FramesFor(seconds);
    std::vector<float> out(n);
    // Xorshift never leaves 0, so a zero seed would give a constant instead of noise.
    uint32_t state = seed ? seed : 1;
    float low = 0;
    for (size_t i = 0; i < n; ++i) {
        state ^= state << 13; // xorshift32: cheap, and the same clip every run
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit range onto -1..1: 3221225472 becomes 1.5 - 1 = 0.5.
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        // The upper bound keeps the cutoff below half the sample rate, the lower one keeps the
        // filter moving.
        const float cutoff = std::clamp(GlideHz(fromHz, toHz, u), 10.0f, kRate * 0.45f);
        const float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate); // one-pole low-pass
        // A high cutoff brings k near 1 and the output follows the noise; a low one smooths it.
        low += k * (white - low);
        const float t = static_cast<float>(i) / kRate;
        out[i] = Clamp1(gain * env.At(t, seconds) * low * 2.0f); // the filter loses about half the level
    }
    return AudioClip(std::move(name), std::move(out), kRate);
}

AudioClip ClipSynth::Layer(std::string name, std::initializer_list<Part> parts) {
    size_t n = 0;
    // The latest end among the parts sets the length. The mixing loop computes its start with the
    // same rounding, so its writes stay inside the buffer.
    for (const Part& p : parts)
        n = std::max(n, FramesFor(p.offset) + p.clip->frames());
    std::vector<float> out(n, 0.0f);
    for (const Part& p : parts) {
        const size_t start = FramesFor(p.offset);
        const auto samples = p.clip->samples();
        for (size_t i = 0; i < samples.size(); ++i)
            out[start + i] += p.gain * samples[i];
    }
    // Clamped only after every part is in, so sums that pass 1 midway can still be brought back by
    // a later part.
    for (float& s : out)
        s = Clamp1(s);
    return AudioClip(std::move(name), std::move(out), kRate);
}

AudioClip ClipSynth::SwipeWhoosh() {
    AudioClip air = Noise("", 0.35f, 300, 3500, {0.12f, 0.23f, 0.0f, 0.0f}, 0.7f, 7);
    AudioClip body = Sweep("", 180, 420, 0.3f, Wave::Sine, {0.1f, 0.2f, 0.0f, 0.0f}, 0.15f);
    // Parts point to the local clips, which live until Layer has copied their samples into the
    // mix.
    return Layer("swipe", {{&air, 0}, {&body, 0.02f}});
}

AudioClip ClipSynth::BottleClink() {
    const Envelope ring{0.002f, 0.35f, 0.0f, 0.03f};
    AudioClip p1 = Tone("", 2210, 0.38f, Wave::Sine, ring, 0.3f);
    AudioClip p2 = Tone("", 3470, 0.25f, Wave::Sine, {0.002f, 0.22f, 0.0f, 0.02f}, 0.2f);
    AudioClip p3 = Tone("", 5130, 0.15f, Wave::Sine, {0.001f, 0.13f, 0.0f, 0.01f}, 0.12f);
    AudioClip tick = Noise("", 0.02f, 6000, 2000, {0.0005f, 0.018f, 0.0f, 0.0f}, 0.4f, 11);
    AudioClip thud = Sweep("", 160, 70, 0.1f, Wave::Sine, {0.002f, 0.09f, 0.0f, 0.005f}, 0.5f);
    return Layer("bottle", {{&thud, 0}, {&tick, 0}, {&p1, 0.003f}, {&p2, 0.003f}, {&p3, 0.003f}});
}

AudioClip ClipSynth::FailSound() {
    const Envelope groan{0.01f, 0.1f, 0.7f, 0.08f};
    AudioClip first = Sweep("", 392, 330, 0.3f, Wave::Triangle, groan, 0.4f);
    AudioClip second = Sweep("", 311, 147, 0.5f, Wave::Triangle, groan, 0.4f);
    // The second glide starts as the first one's 0.3 seconds end, so they follow each other
    // without overlap.
    return Layer("fail", {{&first, 0}, {&second, 0.3f}});
}

AudioClip ClipSynth::PickupSparkle() {
    const Envelope bell{0.002f, 0.2f, 0.0f, 0.02f};
    AudioClip n1 = Tone("", 1319, 0.22f, Wave::Sine, bell, 0.25f);
    AudioClip n2 = Tone("", 1568, 0.22f, Wave::Sine, bell, 0.25f);
    AudioClip n3 = Tone("", 2093, 0.25f, Wave::Sine, bell, 0.25f);
    AudioClip n4 = Tone("", 2637, 0.3f, Wave::Sine, bell, 0.25f);
    // Notes enter 0.05 seconds apart but last at least 0.22, so they ring over one another; the
    // last ends at 0.15 + 0.3 = 0.45 seconds.
    return Layer("sparkle", {{&n1, 0}, {&n2, 0.05f}, {&n3, 0.1f}, {&n4, 0.15f}});
}

AudioClip ClipSynth::ButtonClick() {
    AudioClip tone = Tone("", 1100, 0.05f, Wave::Square, {0.001f, 0.04f, 0.0f, 0.005f}, 0.18f);
    AudioClip tick = Noise("", 0.015f, 8000, 3000, {0.0005f, 0.014f, 0.0f, 0.0f}, 0.3f, 3);
    return Layer("click", {{&tone, 0}, {&tick, 0}});
}

} // namespace eng
