#include "engine/core/FixedStepDriver.h"

#include <cmath>

namespace engine {

FixedStepDriver::FixedStepDriver(int stepsPerSecond, int maxCatchUp, FrameClock& clock)
    : clock_(clock), maxCatchUp_(maxCatchUp > 0 ? maxCatchUp : 1) {
    SetStepsPerSecond(stepsPerSecond);
}

void FixedStepDriver::SetStepsPerSecond(int stepsPerSecond) {
    stepsPerSecond_ = stepsPerSecond > 0 ? stepsPerSecond : FrameClock::kDefaultFrameRate;
    stepSeconds_ = 1.0f / static_cast<float>(stepsPerSecond_);
}

int FixedStepDriver::Advance(double realSeconds, const std::function<void()>& step) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0) accumulator_ += realSeconds;
    // Real time is measured against the exact step length; the clock is handed the float step the game
    // reads, so steps neither drift against the wall clock nor differ from a headless run.
    const double stepLength = 1.0 / stepsPerSecond_;
    int ran = 0;
    while (accumulator_ >= stepLength && ran < maxCatchUp_) {
        accumulator_ -= stepLength;
        clock_.BeginStep(stepSeconds_);
        if (step) step();
        ++ran;
    }
    if (accumulator_ >= stepLength) {
        const double backlog = std::floor(accumulator_ / stepLength);
        droppedSteps_ += static_cast<long long>(backlog);
        accumulator_ -= backlog * stepLength;
        if (accumulator_ < 0.0 || accumulator_ >= stepLength) accumulator_ = 0.0;
    }
    return ran;
}

float FixedStepDriver::Alpha() const {
    const double alpha = accumulator_ * stepsPerSecond_;
    return alpha < 0.0 ? 0.0f : (alpha >= 1.0 ? 0.0f : static_cast<float>(alpha));
}

}  // namespace engine
