#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples in -1 … 1, one or two channels, at its own sample rate.
// Immutable once made and shared (AudioClipPtr) between the sources that play it and the mixer's
// audio thread, which keeps a playing clip alive even when its owner lets it go.
class AudioClip {
public:
    // Throws std::invalid_argument when the channel count is not 1 or 2, the rate is not positive
    // or the sample count is not a whole number of frames.
    AudioClip(std::string_view name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Length in sample frames (one value per channel each) and in seconds.
    int samples() const { return frames_; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    // Largest absolute sample value.
    float peak() const { return peak_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    float peak_ = 0.0f;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
