/*
 * Pins which rates, channel counts and sample counts the AudioClip constructor accepts, and how
 * ToPcm16 turns float samples into 16-bit integers.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using engine::AudioClip;

TEST(AudioClipTest, RefusesRatesAndLayoutsNoBackendPlays) {
    EXPECT_THROW(AudioClip("x", 22050, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 44100, 3, {}), std::invalid_argument);
    // Three samples do not divide into whole stereo frames.
    EXPECT_THROW(AudioClip("x", 44100, 2, {0.0f, 0.0f, 0.0f}), std::invalid_argument);
    const AudioClip stereo("x", 48000, 2, std::vector<float>(96000, 0.0f));
    EXPECT_EQ(stereo.FrameCount(), 48000u);
    EXPECT_DOUBLE_EQ(stereo.LengthSeconds(), 1.0);
}

TEST(AudioClipTest, SixteenBitSamplesRoundAndHoldAtTheEnds) {
    const AudioClip clip(
        "x", 44100, 1,
        {0.0f, 1.0f / 32767.0f * 0.49f, 0.75f, -2.0f, std::numeric_limits<float>::quiet_NaN()});
    const std::vector<std::int16_t> pcm = clip.ToPcm16();
    // 0.49 of a step rounds down to 0, 0.75 * 32767 = 24575.25 becomes 24575, -2 is held at
    // -32767, and NaN turns into silence.
    const std::vector<std::int16_t> expected = {0, 0, 24575, -32767, 0};
    EXPECT_EQ(pcm, expected);
}

}  // namespace
