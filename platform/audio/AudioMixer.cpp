// SPDX-License-Identifier: MIT
#include "platform/audio/AudioMixer.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace eng {

// Mixes playing clips into an output buffer, or just moves them on when nobody listens. Play adds
// a voice, Render or Advance moves its position until it passes the clip's end and marks it
// finished, and CollectFinished later removes it. The mutex guards the voice list and everything
// in it, while the output rate and master volume are atomics read without it.
AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate) {
    JJ_ASSERT(outputRate > 0, "The audio output rate must be positive.");
    voices_.reserve(kMaxVoices + 1);
}

void AudioMixer::SetOutputRate(int rate) {
    JJ_ASSERT(rate > 0, "The audio output rate must be positive.");
    outputRate_.store(rate);
}

void AudioMixer::SetMasterVolume(float volume) {
    master_.store(std::clamp(volume, 0.0f, 1.0f));
}

void AudioMixer::Play(const AudioClip& clip, float gain) {
    // An empty clip may have a null buffer, which Render and Advance would dereference.
    if (!clip) return;
    Voice v;
    v.samples = clip.data();
    // A 22050 Hz clip on a 44100 Hz output steps 0.5 clip frames per output frame. The step is
    // fixed here, so a later SetOutputRate affects only new voices.
    v.step = static_cast<double>(clip.sampleRate()) / static_cast<double>(outputRate_.load());
    v.gain = gain;
    std::lock_guard lock(mutex_);
    auto live = [](const Voice& x) { return !x.finished; };
    // Voices are appended in start order, so the first live one is the oldest. Finished voices
    // still waiting for collection do not count towards the limit.
    if (static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), live)) >= kMaxVoices)
        std::find_if(voices_.begin(), voices_.end(), live)->finished = true;
    // Reallocation, if any, happens here on the main thread and under the lock.
    voices_.push_back(std::move(v));
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        v.finished = true;
}

void AudioMixer::CollectFinished() {
    std::vector<Voice> done; // freed outside the lock
    {
        std::lock_guard lock(mutex_);
        // The partition must be stable: Play relies on start order to find the oldest voice.
        auto mid =
            std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; });
        done.assign(std::make_move_iterator(mid), std::make_move_iterator(voices_.end()));
        voices_.erase(mid, voices_.end());
    }
}

size_t AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

void AudioMixer::Render(float* out, size_t frames, int channels) {
    const size_t ch = static_cast<size_t>(std::max(1, channels));
    std::fill(out, out + frames * ch, 0.0f);
    const float master = master_.load();
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.finished) continue;
        const std::vector<float>& s = *v.samples;
        const size_t n = s.size();
        for (size_t f = 0; f < frames; ++f) {
            const size_t i = static_cast<size_t>(v.position);
            if (i >= n) {
                v.finished = true;
                break;
            }
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            // Past the last sample the interpolation heads for silence. At position 1.25 between
            // samples 0.4 and 0.8 the result is 0.4 + 0.4 * 0.25 = 0.5, before gain.
            const float next = i + 1 < n ? s[i + 1] : 0.0f;
            const float sample = (s[i] + (next - s[i]) * frac) * v.gain;
            for (size_t c = 0; c < ch; ++c)
                out[f * ch + c] += sample;
            v.position += v.step;
        }
        // A voice that lands on the end with the buffer's last frame is finished now, not on the
        // next call.
        if (static_cast<size_t>(v.position) >= n) v.finished = true;
    }
    // Clamping waits for the full sum and the master volume: two voices at 0.8 with master 0.5
    // give 0.8, unclipped.
    for (size_t k = 0; k < frames * ch; ++k)
        out[k] = std::clamp(out[k] * master, -1.0f, 1.0f);
}

void AudioMixer::Advance(size_t frames) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.finished) continue;
        v.position += v.step * static_cast<double>(frames);
        if (static_cast<size_t>(v.position) >= v.samples->size()) v.finished = true;
    }
}

} // namespace eng
