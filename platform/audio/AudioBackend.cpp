// SPDX-License-Identifier: MIT
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace eng {

// Converts frame seconds into whole output frames for AudioMixer::Advance and carries the
// remainder: 463.05 frames advance 463 and leave 0.05 for the next call.
void SilentAudioBackend::OnFrame(AudioMixer& mixer, double seconds) {
    if (seconds <= 0) return;
    const double exact = seconds * mixer.outputRate() + carry_;
    const double whole = std::floor(exact);
    carry_ = exact - whole;
    mixer.Advance(static_cast<size_t>(whole));
}

} // namespace eng
