/*
 * Builds an immutable clip from interleaved samples: the checks throw first, then the frame count
 * and peak are derived once.
 */
#include "platform/engine/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string_view name, int channels, int frequency, std::vector<float> samples)
    : name_(name), channels_(channels), frequency_(frequency), frames_(0), data_(std::move(samples)) {
    // Must come before the modulo and division below, where zero channels would divide by zero.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip " + name_ + ": " + std::to_string(channels_) +
                                    " channels (1 or 2 are supported)");
    if (frequency_ <= 0)
        throw std::invalid_argument("audio clip " + name_ + ": sample rate " + std::to_string(frequency_));
    if (data_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip " + name_ + ": sample count is not a whole number of frames");
    // Six stereo samples make 3 frames.
    frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
    for (float s : data_)
        peak_ = std::max(peak_, std::fabs(s));
}

} // namespace engine
