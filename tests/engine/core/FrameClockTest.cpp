/*
 * Checks the clock that gives each step its delta, running time and frame number. BeginStep takes
 * a real delta, adds it to the unscaled time, and adds the delta times the current scale to the
 * scaled time. A change of scale therefore affects later steps only.
 */
#include "engine/core/FrameClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::FrameClock;

TEST(FrameClockTest, StartsAtZeroWithTimeScaleOne) {
    FrameClock clock;
    EXPECT_EQ(clock.FrameCount(), 0u);
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    EXPECT_EQ(clock.TargetFrameRate(), 30);
}

TEST(FrameClockTest, StepsScaleTimeButNotRealTime) {
    FrameClock clock;
    clock.SetTimeScale(1.1f);
    clock.BeginStep(1.0f / 30.0f);
    EXPECT_EQ(clock.UnscaledDeltaTime(), 1.0f / 30.0f);
    EXPECT_EQ(clock.DeltaTime(), (1.0f / 30.0f) * 1.1f);
    EXPECT_EQ(clock.FrameCount(), 1u);

    clock.SetTimeScale(0.0f);
    // With a scale of 0 the scaled time stays at the first step's value, while real time and the
    // frame count go on.
    clock.BeginStep(1.0f / 30.0f);
    EXPECT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(clock.Time(), static_cast<double>((1.0f / 30.0f) * 1.1f));
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 2.0 * static_cast<double>(1.0f / 30.0f));
    EXPECT_EQ(clock.FrameCount(), 2u);
}

TEST(FrameClockTest, LongRunsDoNotDrift) {
    FrameClock clock;
    // Ten hours of 1/30 s steps, summed in double: within a microsecond of the exact time.
    const float dt = 1.0f / 30.0f;
    for (int i = 0; i < 30 * 3600 * 10; ++i) clock.BeginStep(dt);
    EXPECT_NEAR(clock.Time(), 36000.0 * static_cast<double>(dt) * 30.0, 1e-6);
    // Looser than the check above because 1.0f / 30.0f is slightly more than 1/30: about 1.7e-9 s
    // too much per step makes nearly 0.002 s over 1,080,000 steps.
    EXPECT_NEAR(clock.Time(), 36000.0, 0.01);
}

TEST(FrameClockTest, RejectsNegativeAndNonFiniteValues) {
    FrameClock clock;
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        clock.SetTimeScale(bad);
        EXPECT_EQ(clock.TimeScale(), 0.0f) << bad;
    }
    // Back to 1, so that a zero delta below comes from the refused step and not from a zero scale.
    clock.SetTimeScale(1.0f);
    for (float bad :
         {-0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        clock.BeginStep(bad);
        EXPECT_EQ(clock.DeltaTime(), 0.0f) << bad;
    }
    EXPECT_EQ(clock.Time(), 0.0);
    // A refused delta adds no time but still counts as a frame.
    EXPECT_EQ(clock.FrameCount(), 3u);

    clock.SetTargetFrameRate(60);
    EXPECT_EQ(clock.TargetFrameRate(), 60);
    // A rate of 0 gives the default of 30; it does not keep the 60 set before.
    clock.SetTargetFrameRate(0);
    EXPECT_EQ(clock.TargetFrameRate(), 30);
}

TEST(FrameClockTest, SharedInstanceResetsForTests) {
    FrameClock::Instance().SetTimeScale(0.0f);
    FrameClock::Instance().BeginStep(0.5f);
    FrameClock::ResetForTests();
    EXPECT_EQ(FrameClock::Instance().TimeScale(), 1.0f);
    EXPECT_EQ(FrameClock::Instance().FrameCount(), 0u);
    EXPECT_EQ(FrameClock::Instance().UnscaledTime(), 0.0);
}

}  // namespace
