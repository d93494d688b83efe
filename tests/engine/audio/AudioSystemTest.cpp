/*
 * Checks what AudioSystem keeps track of: the numbering of channels, whether a listener is
 * present, and what a backend attached late is told. The first three tests build a system of their
 * own. The last uses the shared instance, because an AudioListener component registers there, and
 * so it resets the singletons before and after.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::AudioSystem;
using engine::NullAudioBackend;

// Returns the ownership and leaves a plain pointer in out, which is good only while the system
// holds the backend.
std::unique_ptr<NullAudioBackend> Backend(NullAudioBackend*& out) {
    auto backend = std::make_unique<NullAudioBackend>();
    out = backend.get();
    return backend;
}

TEST(AudioSystemTest, ChannelsAreNumberedInTheOrderTheyWereMade) {
    AudioSystem system;
    EXPECT_EQ(system.CreateChannels(1), 0);
    // The result is the index of the first channel this call made. One channel exists already, so
    // the thirty new ones run from 1 to 30.
    EXPECT_EQ(system.CreateChannels(30), 1);
    EXPECT_EQ(system.ChannelCount(), 31);
    EXPECT_EQ(system.Channel(30).Index(), 30);
    EXPECT_THROW(system.Channel(31), std::out_of_range);
    EXPECT_THROW(system.Channel(-1), std::out_of_range);
    system.RemoveAllChannels();
    EXPECT_EQ(system.ChannelCount(), 0);
}

TEST(AudioSystemTest, NothingIsHeardWithoutAListener) {
    NullAudioBackend* backend = nullptr;
    AudioSystem system(Backend(backend));
    EXPECT_FLOAT_EQ(backend->ListenerVolume(), 0.0f);
    int ear = 0;
    // A listener is known by its address alone, so a plain int can stand in for one.
    system.AttachListener(&ear);
    system.SetListenerVolume(0.7f);
    EXPECT_FLOAT_EQ(backend->ListenerVolume(), 0.7f);
    // Attaching the same listener twice counts once: the single detach that follows must leave
    // none.
    system.AttachListener(&ear);
    system.DetachListener(&ear);
    EXPECT_FALSE(system.HasListener());
    EXPECT_FLOAT_EQ(backend->ListenerVolume(), 0.0f);
}

TEST(AudioSystemTest, ANewBackendIsToldTheStateOfEveryChannel) {
    AudioSystem system;
    system.CreateChannels(2);
    auto clip = std::make_shared<const engine::AudioClip>("bgm", 44100, 1, std::vector<float>(100, 0.0f));
    system.Channel(0).SetClip(clip);
    system.Channel(0).SetLoop(true);
    system.Channel(1).SetVolume(0.25f);

    NullAudioBackend* backend = nullptr;
    system.SetBackend(Backend(backend));
    ASSERT_EQ(backend->ChannelCount(), 2);
    EXPECT_EQ(backend->State(0).clip, clip);
    EXPECT_TRUE(backend->State(0).loop);
    EXPECT_FLOAT_EQ(backend->State(1).volume, 0.25f);
    // No channel was ever played, so passing on clip and loop must not start one.
    EXPECT_FALSE(backend->State(0).playing);
}

TEST(AudioSystemTest, AListenerComponentIsTheEarWhileItsNodeIsActive) {
    engine::SceneManager::ResetForTests();
    AudioSystem::ResetForTests();
    AudioSystem& system = AudioSystem::Instance();
    engine::Node& node = engine::SceneManager::Instance().CreatePersistentNode("Ear");
    node.AddComponent<engine::AudioListener>();
    EXPECT_TRUE(system.HasListener());
    node.SetActive(false);
    EXPECT_FALSE(system.HasListener());
    node.SetActive(true);
    EXPECT_TRUE(system.HasListener());
    // Destroys the node, and its listener has to detach while the audio system still exists. The
    // system is reset only after the check, as the reference to it is still in use.
    engine::SceneManager::ResetForTests();
    EXPECT_FALSE(system.HasListener());
    AudioSystem::ResetForTests();
}

}  // namespace
