#pragma once
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/FrameClock.h"

namespace engine {

// Steps the game as fast as the machine allows, for tests and the headless simulation: every step is
// the same fixed 1/stepsPerSecond seconds, so a headless run gives the same frames as a windowed one.
class HeadlessDriver {
  public:
    explicit HeadlessDriver(int stepsPerSecond = FrameClock::kDefaultFrameRate,
                            FrameClock& clock = FrameClock::Instance());

    // Runs `steps` steps: each calls clock.BeginStep(StepSeconds()) and then `step`.
    void Run(std::uint64_t steps, const std::function<void()>& step);
    // Asks `stop` before every step and ends when it answers true or after `maxSteps` steps (a guard for
    // runs that would never end). Returns the number of steps run.
    std::uint64_t RunUntil(const std::function<bool()>& stop, const std::function<void()>& step,
                           std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max());

    float StepSeconds() const { return stepSeconds_; }
    std::uint64_t StepsRun() const { return stepsRun_; }

  private:
    void StepOnce(const std::function<void()>& step);

    FrameClock& clock_;
    float stepSeconds_;
    std::uint64_t stepsRun_ = 0;
};

}  // namespace engine
