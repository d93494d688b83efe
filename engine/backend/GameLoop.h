#pragma once
#include <cstdint>

#include "engine/core/FixedStepDriver.h"
#include "engine/core/HeadlessDriver.h"

namespace engine {

// The game's frame, the same for every backend. One step, in this fixed order:
//   input (Input::BeginFrame, then the event system routes pointers to buttons),
//   per-object updates, routines (Scheduler::Step), trigger contacts (Physics2D::Step),
//   late updates (cameras), end of step (deferred destroys and scene loads).
// The windowed game feeds real time in and runs the steps that are due at the clock's target frame rate
// (30 for the battle), each of (1/rate) x time scale of game time; drawing happens once per display
// frame and only reads state. The headless game runs steps back to back with the same step length, so
// both give the same frames for the same inputs.
class GameLoop {
  public:
    explicit GameLoop(FrameClock& clock = FrameClock::Instance());

    // One step's phases; the clock must already have begun the step (the drivers do).
    static void RunStep();

    // Windowed: adds the real time since the last display frame and runs the steps due (at most the
    // driver's catch-up limit); returns how many ran. The audio backend gets the real time.
    int AdvanceRealTime(double realSeconds);
    // Headless: `steps` steps back to back; the audio backend gets each step's length.
    void RunSteps(std::uint64_t steps);

    // Fraction of a step waiting in the windowed accumulator.
    float Alpha() const { return driver_.Alpha(); }
    const FixedStepDriver& Driver() const { return driver_; }
    std::uint64_t StepsRun() const { return stepsRun_; }

  private:
    void FollowTargetRate();

    FrameClock& clock_;
    FixedStepDriver driver_;
    std::uint64_t stepsRun_ = 0;
};

}  // namespace engine
