#pragma once
#include <functional>

#include "engine/core/FrameClock.h"

namespace engine {

// Steps the game at a fixed rate on real time, as the windowed game does: real time goes into an
// accumulator and every whole step in it runs, each of 1/stepsPerSecond seconds (scaled by the time
// scale through the clock). Drawing is kept apart: it happens once per display frame and may use
// Alpha() to place things between the last two steps. After a stall (a debugger, a slow disk) at most
// MaxCatchUp() steps run in one call and the rest of the backlog is dropped, so one slow frame cannot
// make every following frame slower.
class FixedStepDriver {
  public:
    explicit FixedStepDriver(int stepsPerSecond = FrameClock::kDefaultFrameRate, int maxCatchUp = 5,
                             FrameClock& clock = FrameClock::Instance());

    // Adds `realSeconds` of real time and runs the steps that are due; returns how many ran. Each step
    // calls clock.BeginStep(StepSeconds()) and then `step`.
    int Advance(double realSeconds, const std::function<void()>& step);

    // Fraction of a step waiting in the accumulator, 0 <= Alpha() < 1.
    float Alpha() const;
    float StepSeconds() const { return stepSeconds_; }
    int StepsPerSecond() const { return stepsPerSecond_; }
    void SetStepsPerSecond(int stepsPerSecond);
    int MaxCatchUp() const { return maxCatchUp_; }
    // Steps dropped so far because a call had more backlog than MaxCatchUp().
    long long DroppedSteps() const { return droppedSteps_; }
    void Reset() { accumulator_ = 0.0; }

  private:
    FrameClock& clock_;
    int stepsPerSecond_ = FrameClock::kDefaultFrameRate;
    int maxCatchUp_ = 5;
    float stepSeconds_ = 1.0f / FrameClock::kDefaultFrameRate;
    double accumulator_ = 0.0;
    long long droppedSteps_ = 0;
};

}  // namespace engine
