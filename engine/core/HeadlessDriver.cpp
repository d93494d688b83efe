/*
 * Runs fixed-length steps back to back without waiting for real time, advancing the clock before
 * each callback so that it reads the new step's values.
 */
#include "engine/core/HeadlessDriver.h"

namespace engine {

HeadlessDriver::HeadlessDriver(int stepsPerSecond, FrameClock& clock)
    : clock_(clock),
      stepSeconds_(1.0f /
                   static_cast<float>(stepsPerSecond > 0 ? stepsPerSecond : FrameClock::kDefaultFrameRate)) {}

void HeadlessDriver::StepOnce(const std::function<void()>& step) {
    clock_.BeginStep(stepSeconds_);
    ++stepsRun_;
    if (step) step();
}

void HeadlessDriver::Run(std::uint64_t steps, const std::function<void()>& step) {
    for (std::uint64_t i = 0; i < steps; ++i) StepOnce(step);
}

std::uint64_t HeadlessDriver::RunUntil(const std::function<bool()>& stop, const std::function<void()>& step,
                                       std::uint64_t maxSteps) {
    std::uint64_t ran = 0;
    // stop is asked before each step, so nothing runs if it already holds; without one, maxSteps
    // decides.
    while (ran < maxSteps && !(stop && stop())) {
        StepOnce(step);
        ++ran;
    }
    return ran;
}

}  // namespace engine
