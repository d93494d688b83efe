/*
 * Computes normalised coefficients for four filter responses. They share one denominator, so each
 * case sets only b0 to b2 and the feedback terms are worked out once at the end.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Biquad::Configure(FilterType type, double cutoff, double q, int sampleRate) {
    constexpr double kTwoPi = 6.283185307179586;
    // At 44100 Hz the upper limit is 19845 Hz, which keeps w below pi and its sine above 0.
    const double f = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double w = kTwoPi * f / sampleRate;
    const double cosW = std::cos(w);
    // The floor on q prevents division by zero: a q of 0 acts as 0.05.
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1.0 - cosW) / 2.0;
            b1 = 1.0 - cosW;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1.0 + cosW) / 2.0;
            b1 = -(1.0 + cosW);
            b2 = b0;
            break;
        case FilterType::BandPass:  // unit gain at the centre, whatever the q
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case FilterType::Notch:
            b0 = 1.0;
            b1 = -2.0 * cosW;
            b2 = 1.0;
            break;
    }
    // Dividing by a0 makes the leading feedback coefficient 1, as Process assumes by having no a0
    // term.
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosW / a0;
    a2_ = (1.0 - alpha) / a0;
}

}  // namespace engine
