#include "engine/anim/AnimationTrack.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationTrack;
using engine::Interpolation;

struct SampleCase {
    Interpolation interpolation;
    float time;
    float expected;
};

class AnimationTrackSampleTest : public ::testing::TestWithParam<SampleCase> {};

// Keys 0 -> 0, 0.4 -> 80, 0.8 -> 20.
TEST_P(AnimationTrackSampleTest, SamplesBetweenAndAroundTheKeys) {
    const SampleCase c = GetParam();
    AnimationTrack track;
    track.interpolation = c.interpolation;
    track.times = {0.0f, 0.4f, 0.8f};
    track.values = {0.0f, 80.0f, 20.0f};
    float value = -1.0f;
    track.Sample(c.time, &value);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AnimationTrackSampleTest,
    ::testing::Values(
        SampleCase{Interpolation::Linear, 0.0f, 0.0f}, SampleCase{Interpolation::Linear, 0.1f, 20.0f},
        SampleCase{Interpolation::Linear, 0.4f, 80.0f}, SampleCase{Interpolation::Linear, 0.6f, 50.0f},
        SampleCase{Interpolation::Linear, 0.8f, 20.0f}, SampleCase{Interpolation::Linear, 5.0f, 20.0f},
        SampleCase{Interpolation::Linear, -1.0f, 0.0f}, SampleCase{Interpolation::Step, 0.39f, 0.0f},
        SampleCase{Interpolation::Step, 0.4f, 80.0f}, SampleCase{Interpolation::Step, 0.79f, 80.0f},
        // Smooth: eases out of 0 and into 80 (a quarter of the way in time is 15.6 % of the way).
        SampleCase{Interpolation::Smooth, 0.1f, 12.5f}, SampleCase{Interpolation::Smooth, 0.2f, 40.0f},
        SampleCase{Interpolation::Smooth, 0.3f, 67.5f}));

TEST(AnimationTrackTest, SamplesEveryComponentOfAKey) {
    AnimationTrack track;
    track.components = 3;
    track.times = {0.0f, 1.0f};
    track.values = {0.0f, 1.0f, 2.0f, 10.0f, 11.0f, 12.0f};
    float value[3];
    track.Sample(0.5f, value);
    EXPECT_FLOAT_EQ(value[0], 5.0f);
    EXPECT_FLOAT_EQ(value[1], 6.0f);
    EXPECT_FLOAT_EQ(value[2], 7.0f);
}

}  // namespace
