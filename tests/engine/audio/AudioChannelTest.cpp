/*
 * Drives the channels of an AudioSystem and checks what reaches a null backend, both as a recorded
 * list of calls and as state kept for each channel. Every test starts with a fresh system of two
 * channels and an emptied call list. Time moves on only when a test calls system.Update with a
 * number of seconds, so playback positions can be worked out by hand.
 */
#include "engine/audio/AudioChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::AudioSystem;
using engine::NullAudioBackend;
using Kind = NullAudioBackend::CallKind;

// Mono at a constant level of 0.25. The sample count is cut to a whole number, so 0.5 seconds give
// 22050 frames.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
    return std::make_shared<const AudioClip>(
        name, 44100, 1, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.25f));
}

// A system of its own with a null backend the test can read.
class AudioChannelTest : public ::testing::Test {
  protected:
    AudioChannelTest() {
        auto owned = std::make_unique<NullAudioBackend>();
        // Taken before the move, because owned is null afterwards. From then on the system owns
        // the backend, and this pointer is good only while the system keeps it.
        backend = owned.get();
        system.SetBackend(std::move(owned));
        system.CreateChannels(2);
        // Drops whatever the setup recorded, so a test can count its own calls from index 0.
        backend->ClearCalls();
    }

    AudioSystem system;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioChannelTest, ForwardsEveryChangeToTheBackendInOrder) {
    engine::AudioChannel& channel = system.Channel(1);
    channel.SetClip(Clip("hit", 0.5));
    channel.SetVolume(0.4f);
    channel.SetLoop(true);
    channel.Play();
    channel.Stop();

    const auto& calls = backend->Calls();
    // Stops the test on a wrong count, since the indexing below would otherwise read past the end.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::Clip);
    EXPECT_EQ(calls[0].clip, "hit");
    EXPECT_EQ(calls[1].kind, Kind::Volume);
    EXPECT_FLOAT_EQ(calls[1].value, 0.4f);
    EXPECT_EQ(calls[2].kind, Kind::Loop);
    EXPECT_EQ(calls[3].kind, Kind::Play);
    EXPECT_EQ(calls[3].clip, "hit");
    EXPECT_EQ(calls[4].kind, Kind::Stop);
    for (const auto& call : calls) EXPECT_EQ(call.channel, 1);
    EXPECT_TRUE(backend->CallsOf(Kind::Play, 0).empty());
}

TEST_F(AudioChannelTest, PlaysUntilTheClipEndsUnlessItLoops) {
    engine::AudioChannel& once = system.Channel(0);
    engine::AudioChannel& looped = system.Channel(1);
    once.SetClip(Clip("once", 0.5));
    looped.SetClip(Clip("looped", 0.5));
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    EXPECT_TRUE(once.IsPlaying());

    system.Update(0.4f);
    EXPECT_TRUE(once.IsPlaying());
    // 0.4 + 0.2 = 0.6 seconds passes the end at 0.5: the single shot stops, while the looped one
    // wraps round to 0.1.
    system.Update(0.2f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_NEAR(backend->State(1).position, 0.1, 1e-6);
}

TEST_F(AudioChannelTest, ChangingOrClearingTheClipStopsIt) {
    engine::AudioChannel& channel = system.Channel(0);
    channel.SetClip(Clip("a", 1.0));
    channel.Play();
    // A new clip does not carry on playing by itself, so Play is needed again before the null clip
    // can be tried on a sounding channel.
    channel.SetClip(Clip("b", 1.0));
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play();
    channel.SetClip(nullptr);
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_FALSE(channel.HasClip());
}

TEST_F(AudioChannelTest, PlayWithoutAClipIsSilent) {
    engine::AudioChannel& channel = system.Channel(0);
    channel.Play();
    EXPECT_FALSE(channel.IsPlaying());
    // The channel itself drops the call; the backend never hears of it.
    EXPECT_TRUE(backend->CallsOf(Kind::Play).empty());
}

TEST_F(AudioChannelTest, VolumeIsHeldInsideZeroToOne) {
    engine::AudioChannel& channel = system.Channel(0);
    // Pairs of input and expected volume. NaN compares false with everything, so it can slip
    // through a plain clamp; here it has to become 0.
    const float cases[][2] = {
        {-0.01f, 0.0f}, {0.3f, 0.3f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        channel.SetVolume(c[0]);
        EXPECT_FLOAT_EQ(channel.Volume(), c[1]) << c[0];
        EXPECT_FLOAT_EQ(backend->State(0).volume, c[1]) << c[0];
    }
}

TEST_F(AudioChannelTest, ReplayingRestartsFromTheBeginning) {
    engine::AudioChannel& channel = system.Channel(0);
    channel.SetClip(Clip("music", 2.0));
    channel.Play();
    system.Update(1.5f);
    channel.Play();
    // The second Play comes 1.5 seconds into a clip of 2, so a position of 0 can only come from a
    // restart.
    EXPECT_DOUBLE_EQ(backend->State(0).position, 0.0);
    EXPECT_EQ(backend->State(0).playCount, 2);
}

}  // namespace
