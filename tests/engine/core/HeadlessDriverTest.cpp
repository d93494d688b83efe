/*
 * Checks that HeadlessDriver runs a set number of fixed steps, or runs until a condition holds,
 * moving its FrameClock on before each callback.
 */
#include "engine/core/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameClock;
using engine::HeadlessDriver;

TEST(HeadlessDriverTest, RunsFixedStepsOfOneThirtiethSecond) {
    FrameClock clock;
    clock.SetTimeScale(1.1f);
    HeadlessDriver driver(30, clock);
    int steps = 0;
    driver.Run(300, [&] {
        ++steps;
        EXPECT_EQ(clock.FrameCount(), static_cast<std::uint64_t>(steps));  // the step sees its own frame
    });
    EXPECT_EQ(steps, 300);
    EXPECT_EQ(driver.StepsRun(), 300u);
    // 300 steps of 1/30 s make 10 s, and the scale of 1.1 makes that 11 s.
    EXPECT_NEAR(clock.UnscaledTime(), 10.0, 1e-5);
    EXPECT_NEAR(clock.Time(), 11.0, 1e-5);
}

TEST(HeadlessDriverTest, RunUntilAsksBeforeEveryStep) {
    FrameClock clock;
    HeadlessDriver driver(30, clock);
    int steps = 0;
    // The condition holds before a 43rd step, so 42 run; one that holds at once runs none.
    EXPECT_EQ(driver.RunUntil([&] { return steps == 42; }, [&] { ++steps; }), 42u);
    EXPECT_EQ(driver.RunUntil([] { return true; }, [&] { ++steps; }), 0u);
    EXPECT_EQ(steps, 42);
    // The guard ends a run whose condition never comes true.
    EXPECT_EQ(driver.RunUntil([] { return false; }, [&] { ++steps; }, 7), 7u);
    EXPECT_EQ(steps, 49);
}

}  // namespace
