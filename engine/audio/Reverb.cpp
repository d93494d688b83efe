/*
 * Sends each sample through the parallel combs, sums their outputs and passes the sum through the
 * all-passes one after another. The constructor scales the delay lengths to the sample rate, sizes
 * one block for them all and hands out consecutive slices. Process then only moves positions
 * within those slices.
 */
#include "engine/audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Delay lengths in samples at 44100 Hz, mutually prime so the echoes never line up into a buzz.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTuning[4] = {556, 441, 341, 225};
constexpr float kInputGain = 0.015f;
constexpr float kAllPassFeedback = 0.5f;

std::size_t Scaled(int samples, int sampleRate) {
    // At 48000 Hz, 1116 becomes lround(1214.69) = 1215. The minimum of 1 keeps a line from being
    // empty, which the wrap test in Process relies on.
    return static_cast<std::size_t>(std::max(1L, std::lround(samples * (sampleRate / 44100.0))));
}

}  // namespace

Reverb::Reverb(double room, double damp, int sampleRate)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(room, 0.0, 1.0))),
      damp_(static_cast<float>(0.4 * std::clamp(damp, 0.0, 1.0))),
      sampleRate_(sampleRate) {
    std::size_t total = 0;
    for (int tuning : kCombTuning) total += Scaled(tuning, sampleRate);
    for (int tuning : kAllPassTuning) total += Scaled(tuning, sampleRate);
    memory_.assign(total, 0.0f);
    // Taken after assign has fixed the size, since a later reallocation would leave the lines
    // pointing at freed memory.
    float* next = memory_.data();
    for (std::size_t i = 0; i < kCombs; ++i) {
        combs_[i].data = next;
        combs_[i].size = Scaled(kCombTuning[i], sampleRate);
        next += combs_[i].size;
    }
    for (std::size_t i = 0; i < kAllPasses; ++i) {
        allPasses_[i].data = next;
        allPasses_[i].size = Scaled(kAllPassTuning[i], sampleRate);
        next += allPasses_[i].size;
    }
}

float Reverb::Process(float x) {
    const float input = x * kInputGain;
    float out = 0.0f;
    Line* comb = combs_.data();
    for (std::size_t i = 0; i < kCombs; ++i, ++comb) {
        const float delayed = comb->data[comb->pos];
        comb->store = delayed * (1.0f - damp_) + comb->store * damp_;
        comb->data[comb->pos] = input + comb->store * feedback_;
        if (++comb->pos == comb->size) comb->pos = 0;
        out += delayed;
    }
    Line* pass = allPasses_.data();
    for (std::size_t i = 0; i < kAllPasses; ++i, ++pass) {
        const float delayed = pass->data[pass->pos];
        pass->data[pass->pos] = out + delayed * kAllPassFeedback;
        if (++pass->pos == pass->size) pass->pos = 0;
        out = delayed - out;
    }
    // Freeverb's own wet scaling, which puts the tail of a steady sound near the level of the sound.
    return out * 3.0f;
}

double Reverb::TailSeconds() const {
    // The last comb is the longest because the tuning table ascends. Room 0.5 gives feedback 0.84,
    // so 39.6 passes of 36.7 ms, about 1.45 s.
    const double longest = static_cast<double>(combs_.back().size) / sampleRate_;
    return longest * std::log(1e-3) / std::log(static_cast<double>(feedback_));
}

}  // namespace engine
