/*
 * Checks how FixedStepDriver turns uneven real time into whole fixed steps on a FrameClock.
 * Advance adds the elapsed seconds to the leftover, runs the callback once per full step up to a
 * cap, and returns the number run. Alpha gives what remains as a fraction of a step.
 */
#include "engine/core/FixedStepDriver.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::FixedStepDriver;
using engine::FrameClock;

TEST(FixedStepDriverTest, RunsWholeStepsOfRealTime) {
    FrameClock clock;
    FixedStepDriver driver(30, 5, clock);
    int steps = 0;
    auto step = [&] { ++steps; };
    // 60 Hz display frames: one step every other frame.
    int ranTotal = 0;
    for (int i = 0; i < 60; ++i) ranTotal += driver.Advance(1.0 / 60.0, step);
    EXPECT_EQ(ranTotal, steps);
    // 60 frames of 1/60 s make one second, or 30 steps, but rounding may leave the last step just
    // short.
    EXPECT_GE(steps, 29);
    EXPECT_LE(steps, 30);
    EXPECT_EQ(clock.FrameCount(), static_cast<std::uint64_t>(steps));
    EXPECT_EQ(clock.UnscaledDeltaTime(), 1.0f / 30.0f);
}

TEST(FixedStepDriverTest, StepsCarryTheTimeScale) {
    FrameClock clock;
    clock.SetTimeScale(1.78f);
    FixedStepDriver driver(30, 5, clock);
    float seen = 0.0f;
    EXPECT_EQ(driver.Advance(1.0 / 30.0, [&] { seen = clock.DeltaTime(); }), 1);
    EXPECT_EQ(seen, (1.0f / 30.0f) * 1.78f);
}

// Steps last 0.1 s: 0.25 s runs two and leaves 0.05, a fraction of 0.5; 0.04 more makes 0.09, too
// little for a step, so 0.9.
TEST(FixedStepDriverTest, AlphaIsTheLeftoverFraction) {
    FrameClock clock;
    FixedStepDriver driver(10, 5, clock);
    EXPECT_EQ(driver.Advance(0.25, nullptr), 2);
    EXPECT_NEAR(driver.Alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(driver.Advance(0.04, nullptr), 0);
    EXPECT_NEAR(driver.Alpha(), 0.9f, 1e-4f);
}

// Ten seconds hold about 300 steps; 5 run and about 295 are dropped.
TEST(FixedStepDriverTest, StallCatchesUpAtMostTheCapAndDropsTheRest) {
    FrameClock clock;
    FixedStepDriver driver(30, 5, clock);
    int steps = 0;
    EXPECT_EQ(driver.Advance(10.0, [&] { ++steps; }), 5);
    EXPECT_EQ(steps, 5);
    EXPECT_GT(driver.DroppedSteps(), 290);
    // The backlog is gone: the next short frame runs at most one step.
    EXPECT_LE(driver.Advance(1.0 / 30.0, [&] { ++steps; }), 1);
    EXPECT_LT(driver.Alpha(), 1.0f);
}

// Infinity or NaN kept in the leftover would spoil later frames, so such time must add nothing.
TEST(FixedStepDriverTest, IgnoresNegativeOrNonFiniteTime) {
    FrameClock clock;
    FixedStepDriver driver(30, 5, clock);
    EXPECT_EQ(driver.Advance(-5.0, nullptr), 0);
    EXPECT_EQ(driver.Advance(std::numeric_limits<double>::infinity(), nullptr), 0);
    EXPECT_EQ(driver.Advance(std::numeric_limits<double>::quiet_NaN(), nullptr), 0);
    EXPECT_EQ(driver.Alpha(), 0.0f);
    EXPECT_EQ(clock.FrameCount(), 0u);
}

}  // namespace
