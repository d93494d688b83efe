#pragma once
#include "engine/audio/SoundDescriptor.h"

namespace engine {

// A second-order filter after the "Audio EQ Cookbook" formulas, in transposed direct form II with
// double state so that slow sweeps stay stable. Configure may be called between samples to sweep the
// cutoff; the state carries over, which keeps a sweep free of clicks.
class Biquad {
  public:
    // The cutoff is held inside 10 Hz .. 0.45 x sampleRate, where the formulas stay well behaved.
    void Configure(FilterType type, double cutoff, double q, int sampleRate);
    float Process(float x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void Reset() { z1_ = z2_ = 0.0; }

  private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace engine
