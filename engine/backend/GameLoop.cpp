/*
 * Runs game steps in a fixed phase order, driven either by elapsed real time or by a requested
 * step count. Both routes call RunStep through a driver, pick up changes to the clock's target
 * rate beforehand, count the steps and update audio after them.
 */
#include "engine/backend/GameLoop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

GameLoop::GameLoop(FrameClock& clock)
    : clock_(clock), driver_(clock.TargetFrameRate(), 5, clock) {}

void GameLoop::RunStep() {
    SceneManager& scenes = SceneManager::Instance();
    scenes.BeginStep();
    // Button handlers run inside the step, so the screens they open or close are queued like any
    // other change made during a step.
    Input::Instance().BeginFrame();
    EventSystem::Instance().Process();
    scenes.RunUpdates();
    Scheduler::Instance().Step();
    Physics2D::Instance().Step();
    scenes.RunLateUpdates();
    scenes.EndStep();
}

void GameLoop::FollowTargetRate() {
    if (driver_.StepsPerSecond() != clock_.TargetFrameRate()) driver_.SetStepsPerSecond(clock_.TargetFrameRate());
}

int GameLoop::AdvanceRealTime(double realSeconds) {
    FollowTargetRate();
    int ran = driver_.Advance(realSeconds, [] { RunStep(); });
    stepsRun_ += static_cast<std::uint64_t>(ran);
    // Audio advances by the full elapsed time even when no step was due.
    if (realSeconds > 0.0) AudioSystem::Instance().Update(static_cast<float>(realSeconds));
    return ran;
}

void GameLoop::RunSteps(std::uint64_t steps) {
    for (std::uint64_t i = 0; i < steps; ++i) {
        FollowTargetRate();
        // Built anew for each step, so a rate changed during one step sets the length of the next.
        HeadlessDriver headless(driver_.StepsPerSecond(), clock_);
        headless.Run(1, [] { RunStep(); });
        ++stepsRun_;
        AudioSystem::Instance().Update(headless.StepSeconds());
    }
}

}  // namespace engine
