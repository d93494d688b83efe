/*
 * Validates a sound's PCM on construction, so that later frame arithmetic can rely on one or two
 * channels and whole frames, and converts the float samples to 16 bits on request.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    // The checks read the members because the name and samples parameters have already been moved
    // from.
    if (sampleRate_ != 44100 && sampleRate_ != 48000)
        throw std::invalid_argument("audio clip \"" + name_ + "\": sample rate " +
                                    std::to_string(sampleRate_) + " is not 44100 or 48000");
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip \"" + name_ + "\": " + std::to_string(channels_) +
                                    " channels (1 or 2 expected)");
    // Comes after the channel check, so the divisor cannot be 0. Five samples in two channels
    // leave a remainder of 1 and throw.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip \"" + name_ + "\": " + std::to_string(samples_.size()) +
                                    " samples do not make whole frames of " + std::to_string(channels_));
}

std::int16_t AudioClip::ToPcm16(float sample) {
    if (std::isnan(sample)) return 0;
    // Both ends use 32767, so -32768 is never produced and the scale is symmetric. Inside the
    // range, 0.5 becomes 16383.5 and rounds away from zero to 16384.
    if (sample <= -1.0f) return -32767;
    if (sample >= 1.0f) return 32767;
    return static_cast<std::int16_t>(std::lround(sample * 32767.0f));
}

std::vector<std::int16_t> AudioClip::ToPcm16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    for (float s : samples_) out.push_back(ToPcm16(s));
    return out;
}

}  // namespace engine
