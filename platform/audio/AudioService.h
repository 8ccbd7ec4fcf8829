// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Service.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class World;

// A clip that was asked to play, for tests and the drive interface.
struct PlayedClip {
    std::string name;
    float gain = 1;     // source volume times the one-shot's volume (0 when muted)
    uint64_t frame = 0; // the frame count when it was played
};

// The sound of one World: voices, master volume, backend. Every play request is logged, audible or
// not (at master volume 0, through a muted source, on the silent backend), since what the game asked
// to hear is what tests check. Main thread only; the mixer is the one part a backend's audio thread
// touches.
class AudioService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::EndOfFrame, 10};
    explicit AudioService(World& world);
    ~AudioService() override;
    // At the end of each frame: the backend takes its turn and finished voices are dropped.
    void OnStage(World& world, FrameStage stage) override;

    void PlayClip(const AudioClip& clip, float gain = 1);

    // The listener's volume over all sound, 0..1 (the game sets 0 or 1).
    float masterVolume() const { return mixer_.masterVolume(); }
    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }

    AudioMixer& mixer() { return mixer_; }
    // Null puts the silent backend back. The old backend is destroyed first.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    size_t ActiveVoices() const { return mixer_.ActiveVoices(); }

    // Plays of that clip name since start (or the last ClearPlayed).
    int PlayedCount(std::string_view name) const;
    // The latest plays, oldest first (at most kPlayedKept).
    const std::deque<PlayedClip>& Played() const { return played_; }
    void ClearPlayed();
    static constexpr size_t kPlayedKept = 256;

private:
    World& world_;
    AudioMixer mixer_; // declared before the backend: it outlives the backend's audio thread
    std::unique_ptr<AudioBackend> backend_;
    std::deque<PlayedClip> played_;
    std::map<std::string, int, std::less<>> counts_;
};

// The current World's master volume, as game code sets it.
struct AudioListener {
    static float volume();
    static void SetVolume(float volume);
};

} // namespace eng
