/*
 * Checks UIHooks with nothing installed: it reports no main state and no battle, and it plays
 * sounds through SoundManager. ResetAll() runs before and after each test, because hooks, sound
 * and audio are singletons whose state would otherwise carry over.
 */
#include "shell/ui/UIHooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/SoundManager.h"

namespace {

class UIHooksTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        engine::FrameClock::ResetForTests();
        engine::AudioSystem::ResetForTests();
        SoundManager::ResetForTests();
        UIHooks::ResetForTests();
    }
};

TEST_F(UIHooksTest, WithoutMainTheGameIsNotInABattle) {
    const UIHooks& hooks = UIHooks::Instance();
    EXPECT_FALSE(hooks.HasMain());
    EXPECT_EQ(hooks.MainState(), eMainState::None);
    EXPECT_FALSE(hooks.InGame());
}

TEST_F(UIHooksTest, TheDefaultSoundIsASoundManagerEffect) {
    // The shipped sounds: the button click is one of them.
    UIHooks::Instance().PlaySound(eSound::Common_button);
    SoundManager& sound = SoundManager::Instance();
    // A clip in source 1 and an index moved on to 2 show that the call really went through to
    // SoundManager.
    EXPECT_TRUE(sound.AudioSources()[1]->HasClip());
    EXPECT_EQ(sound.GetAudioIndex(), 2);
}

}  // namespace
