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

// The cursor search must give the plain search's key whatever the cursor holds: stale from another
// clip, from before a loop wrapped, past the last key, or right.
TEST(AnimationTrackTest, KeyFromAnyCursorIsTheKeyAtThatTime) {
    AnimationTrack track;
    track.times = {0.1f, 0.4f, 0.5f, 0.8f};
    const float times[] = {-1.0f, 0.0f, 0.1f, 0.25f, 0.4f, 0.45f, 0.5f, 0.79f, 0.8f, 3.0f};
    for (float time : times) {
        for (std::size_t start = 0; start < 7; ++start) {
            std::size_t cursor = start;
            EXPECT_EQ(track.KeyAt(time, cursor), track.KeyAt(time)) << "time " << time << " from " << start;
            EXPECT_EQ(cursor, track.KeyAt(time));
        }
    }
    // A cursor carried along a clip played forward, then wrapped, samples as the plain search does.
    std::size_t cursor = 0;
    track.values = {1.0f, 5.0f, 2.0f, 9.0f};
    for (int frame = 0; frame < 60; ++frame) {
        const float time = static_cast<float>(frame % 30) / 30.0f;
        float viaCursor = 0.0f;
        float plain = 0.0f;
        track.Sample(time, &viaCursor, cursor);
        track.Sample(time, &plain);
        EXPECT_EQ(viaCursor, plain) << "frame " << frame;
    }
    AnimationTrack single;
    single.times = {0.3f};
    std::size_t at = 5;
    EXPECT_EQ(single.KeyAt(0.0f, at), 0u);
    EXPECT_EQ(single.KeyAt(1.0f, at), 0u);
}

}  // namespace
