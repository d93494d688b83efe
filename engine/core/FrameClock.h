#pragma once
#include <cstdint>

namespace engine {

// The game clock. Game code reads time only from here, never from the wall clock, so that pause (time
// scale 0), double speed and headless runs all see the same frames. A driver calls BeginStep once at the
// start of every frame; everything in that frame then reads the same values.
class FrameClock {
  public:
    static FrameClock& Instance();
    static void ResetForTests();

    // Scaled duration of the current step: UnscaledDeltaTime() x TimeScale().
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }

    float TimeScale() const { return timeScale_; }
    // 0 freezes scaled time; negative or non-finite scales are taken as 0. Applies from the next step.
    void SetTimeScale(float scale);

    // Sums of the step durations, in double so that hours of 1/30 s steps add up without drift.
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    // Number of BeginStep calls; frame 0 is the time before the first step.
    std::uint64_t FrameCount() const { return frameCount_; }

    // The frame rate the game asks for (the battle caps it at 30). Drivers choose their step from it.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    // Advances the counters for one step of `unscaledDt` seconds (negative or non-finite counts as 0).
    void BeginStep(float unscaledDt);

    static constexpr int kDefaultFrameRate = 30;

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = kDefaultFrameRate;
};

}  // namespace engine
