// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

namespace eng {

// A named sound: mono float samples in -1..1 at a sample rate. The samples are shared and never
// changed after creation, so clips copy cheaply and a playing voice keeps them alive even if every
// clip that held them is gone.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    // Inspected as its name.
    friend void to_json(nlohmann::json& j, const AudioClip& c);
    int sampleRate() const { return sampleRate_; }
    std::span<const float> samples() const;
    const std::shared_ptr<const std::vector<float>>& data() const { return samples_; }
    size_t frames() const { return samples_ ? samples_->size() : 0; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); } // seconds
    // A clip with no samples (an unset field) plays nothing.
    explicit operator bool() const { return frames() > 0; }

private:
    std::string name_;
    std::shared_ptr<const std::vector<float>> samples_;
    int sampleRate_ = kDefaultSampleRate;
};

} // namespace eng
