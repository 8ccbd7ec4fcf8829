// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

// The voices that are playing and their mix. This is the one object shared between threads: an
// audio backend may call Render (or Advance) from its own audio thread while the main thread starts
// voices and sets the master volume. Everything else about audio stays on the main thread.
//
// A voice plays its clip once at a fixed gain, resampled to the output rate, and is finished when
// its last sample has been mixed. Finished voices give back their samples in CollectFinished, on the
// main thread, so the audio thread never frees memory.
class AudioMixer {
public:
    static constexpr size_t kMaxVoices = 32;

    explicit AudioMixer(int outputRate = AudioClip::kDefaultSampleRate);

    // Set by the backend before it starts pulling samples.
    void SetOutputRate(int rate);
    int outputRate() const { return outputRate_.load(); }
    // 0 silences everything, playing voices included; clamped to 0..1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_.load(); }

    // Main thread. With every voice busy, the oldest one stops to make room.
    void Play(const AudioClip& clip, float gain);
    void StopAll();
    // Main thread: drops the finished voices.
    void CollectFinished();
    size_t ActiveVoices() const;

    // Any thread. Mixes the next `frames` frames into `out`, overwriting it: `channels` interleaved
    // copies of the mono mix, times the master volume, each sample kept inside -1..1.
    void Render(float* out, size_t frames, int channels = 1);
    // Any thread. Moves the voices on by `frames` frames without producing output (silent backend).
    void Advance(size_t frames);

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0; // in clip frames
        double step = 1;     // clip frames per output frame
        float gain = 1;
        bool finished = false;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::atomic<int> outputRate_;
    std::atomic<float> master_{1.0f};
};

} // namespace eng
