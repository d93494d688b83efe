/*
 * Runs a ring buffer whose read and write share one slot: each call takes out the sample stored
 * one full lap earlier, then overwrites it with the input plus the filtered feedback.
 */
#include "engine/audio/Echo.h"

#include <algorithm>
#include <cmath>

namespace engine {

Echo::Echo(double delaySeconds, double feedback, int sampleRate)
    : buffer_(static_cast<std::size_t>(std::max(1L, std::lround(delaySeconds * sampleRate))), 0.0f),
      feedback_(static_cast<float>(std::clamp(feedback, 0.0, 0.95))),
      delaySeconds_(delaySeconds) {}

float Echo::Process(float x) {
    const float delayed = buffer_[pos_];
    tone_ += 0.45f * (delayed - tone_);
    buffer_[pos_] = x + tone_ * feedback_;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return delayed;
}

double Echo::TailSeconds() const {
    if (feedback_ <= 0.001f) return delaySeconds_;
    // Feedback 0.5 needs ceil(9.97) = 10 repeats.
    const double repeats = std::ceil(std::log(1e-3) / std::log(static_cast<double>(feedback_)));
    return delaySeconds_ * std::min(repeats + 1.0, 40.0);
}

}  // namespace engine
