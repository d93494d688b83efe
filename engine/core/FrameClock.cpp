/*
 * Keeps game time as plain state that BeginStep advances, replacing unusable steps, scales and
 * frame rates with fallback values.
 */
#include "engine/core/FrameClock.h"

#include <cmath>

namespace engine {

FrameClock& FrameClock::Instance() {
    static FrameClock instance;
    return instance;
}

void FrameClock::ResetForTests() {
    Instance() = FrameClock();
}

void FrameClock::SetTimeScale(float scale) {
    timeScale_ = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

void FrameClock::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void FrameClock::BeginStep(float unscaledDt) {
    if (!std::isfinite(unscaledDt) || unscaledDt < 0.0f) unscaledDt = 0.0f;
    unscaledDeltaTime_ = unscaledDt;
    // A step of 0.5 s at scale 2 adds 1.0 to time_ but 0.5 to unscaledTime_.
    deltaTime_ = unscaledDt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDt;
    ++frameCount_;
}

}  // namespace engine
