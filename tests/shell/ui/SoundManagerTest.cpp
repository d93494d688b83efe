/*
 * Drives the sound manager without real audio: a recording backend keeps the state of each channel
 * and the list of calls, and the tests read both. Channel 0 carries the music, and channels 1 to
 * 30 are shared by the effects in turn. Time passes only through hand-made frames of a thirtieth
 * of a second, which turns fades and repeats into exact frame counts. The fixture writes small
 * clip descriptors into a temporary folder and resets the shared engine objects around each test,
 * so the first call to SoundManager::Instance() builds a fresh manager from those files. The later
 * tests swap the key-value store that holds the music and effect switches, including stores that
 * fail.
 */
#include "shell/ui/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/TextData.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/storage/StoreError.h"
#include "shell/ui/SoundClipTable.h"
#include "tests/common/TempDir.h"

#include <sqlite3.h>

namespace {

using engine::NullAudioBackend;
using Kind = NullAudioBackend::CallKind;

// With this step 2.2 seconds are 66 frames at normal speed, a number the whirlwind test relies on.
constexpr float kStep = 1.0f / 30.0f;

// A resource folder of tiny, quick descriptors for the clips the tests play; every other entry of the
// table is missing, as a clip can be in a broken install.
class SoundManagerTest : public ::testing::Test {
  protected:
    // The descriptors and the resource root must be in place before a test first asks for the
    // manager, because the effects are rendered while it is being made.
    void SetUp() override {
        for (const char* path :
             {"Sound/BGM/BGM_Lobby", "Sound/BGM/BGM_StageCh1", "Sound/BGM/BGM_Endless",
              "Sound/SoundFx/Battle/Melee_sword_01", "Sound/SoundFx/Battle/Melee_sword_02",
              "Sound/SoundFx/Battle/Melee_sword_03", "Sound/SoundFx/Battle/Buttonskill_whirlwind_move",
              "Sound/SoundFx/UI/Common_button"})
            WriteClip(path);
        engine::AppPaths::Instance().SetResourceRoot(resources.Path());
        ResetAll();
    }
    // Runs before the temporary folder, a member of the fixture, is destroyed, so the shared
    // objects are reset while the files still exist.
    void TearDown() override {
        ResetAll();
        engine::AppPaths::ResetForTests();
    }
    // These objects are shared by the whole process. Without the reset, the channel index, running
    // fades, recorded calls and random draws of one test would leak into the next.
    static void ResetAll() {
        engine::SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        engine::FrameClock::ResetForTests();
        engine::AudioSystem::ResetForTests();
        engine::Random::ResetForTests();
        engine::Log::ResetForTests();
        SoundManager::ResetForTests();
    }

    // The default body is a short sine effect that renders quickly. Writing to an existing path
    // replaces the file, but a test has to do so before the manager is made for the new content to
    // be read.
    void WriteClip(const std::string& path,
                   const std::string& body =
                       R"({"kind": "effect", "layers": [{"wave": "sine", "freq": 500, "duration": 0.05}]})") {
        const std::filesystem::path file = resources.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything reads the file.
        std::ofstream(file) << body;
    }

    // Fetched anew on each call, since resetting the audio system would leave a kept reference
    // behind. The cast to a reference throws if another kind of backend is in use, which ends the
    // test with a clear error.
    NullAudioBackend& Backend() {
        return dynamic_cast<NullAudioBackend&>(engine::AudioSystem::Instance().Backend());
    }
    const NullAudioBackend::ChannelState& Channel(int index) { return Backend().State(index); }
    // An empty channel gives an empty string, so callers can compare names without testing for
    // null first.
    std::string ClipOn(int index) {
        const auto& clip = Channel(index).clip;
        return clip ? clip->Name() : "";
    }
    void Frame() {
        // The clock has to move first: the scheduler's tasks then run with the time of this frame
        // and not of the one before.
        engine::FrameClock::Instance().BeginStep(kStep);
        engine::Scheduler::Instance().Step();
    }
    // Frames until channel 0 holds `clip`; -1 when it does not within `limit` frames.
    int FramesUntilMusic(const std::string& clip, int limit = 500) {
        // Looks after each frame, so the result is the number of frames run up to and including
        // the one that made the change. A clip that is already on the channel gives 1, not 0.
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (ClipOn(0) == clip) return frames;
        }
        return -1;
    }
    // Counts the recorded calls on all channels together, from the start of the recording or the
    // last ClearCalls.
    int PlaysOf(const std::string& clip) {
        int count = 0;
        for (const auto& call : Backend().CallsOf(Kind::Play))
            if (call.clip == clip) ++count;
        return count;
    }

    lhtest::TempDir resources;
};

// Asking for the instance is enough to create the node, the listener and the channels. The second
// call must return the same object and not build another.
TEST_F(SoundManagerTest, FirstUseMakesTheManagerWithItsListenerAndChannels) {
    SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(&SoundManager::Instance(), &sound);
    engine::Node* node = engine::SceneManager::Instance().Persistent().Find("SoundManager");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(&sound.Owner(), node);
    EXPECT_NE(node->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_TRUE(engine::AudioSystem::Instance().HasListener());

    // One music channel and thirty for effects make 31. Only channel 0 loops, so a short effect
    // ends by itself while music repeats.
    ASSERT_EQ(sound.AudioSources().size(), 31u);
    ASSERT_EQ(Backend().ChannelCount(), 31);
    for (int i = 0; i < 31; ++i) {
        EXPECT_FLOAT_EQ(sound.AudioSources()[i]->Volume(), 1.0f) << i;
        EXPECT_EQ(sound.AudioSources()[i]->Loop(), i == 0) << i;
        EXPECT_FALSE(Channel(i).playing) << i;
    }
    EXPECT_EQ(sound.GetAudioIndex(), 1);
}

// The manager outlives its channels here. The next Instance() call has to notice the loss and
// rebuild them, and the effect index returns to 1 although the earlier effect had moved it on.
TEST_F(SoundManagerTest, ChannelsDroppedByTheAudioSystemAreMadeAgain) {
    SoundManager::Instance().PlayEffect(eSound::Common_button);
    engine::AudioSystem::ResetForTests();
    SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(Backend().ChannelCount(), 31);
    EXPECT_EQ(sound.GetAudioIndex(), 1);
    sound.PlayEffect(eSound::Common_button);
    EXPECT_TRUE(Channel(1).playing);
}

// Instance() must look in the scene before creating anything. The last check shows that no second
// manager was put among the persistent nodes.
TEST_F(SoundManagerTest, AManagerAlreadyInTheSceneIsTheOneUsed) {
    engine::Node& node = engine::SceneManager::Instance().Current().CreateNode("Main");
    SoundManager& placed = node.CreateChild("Sound").AddComponent<SoundManager>();
    EXPECT_EQ(&SoundManager::Instance(), &placed);
    EXPECT_EQ(engine::SceneManager::Instance().Persistent().Find("SoundManager"), nullptr);
}

TEST_F(SoundManagerTest, TheClipTableHasEveryPlayedSoundAtItsVolume) {
    SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(SoundClipTable::Entries().size(), 72u);
    // These enumerators exist but have no clip, and for them the look-up gives null instead of an
    // empty entry.
    for (eSound none : {eSound::NONE, eSound::BGM_StageCh2, eSound::BGM_StageCh3, eSound::BGM_StageCh4,
                        eSound::BGM_StageCh5})
        EXPECT_EQ(sound.ClipInfo(none), nullptr) << EnumName(none);
    const struct {
        eSound sound;
        const char* path;
        float volume;
    } cases[] = {
        {eSound::BGM_Lobby, "Sound/BGM/BGM_Lobby", 0.6f},
        {eSound::BGM_lose, "Sound/BGM/BGM_lose", 0.8f},
        {eSound::Melee_sword_02, "Sound/SoundFx/Battle/Melee_sword_02", 0.26f},
        {eSound::Range_riflereload_01, "Sound/SoundFx/Battle/Range_riflereload_01", 0.9f},
        {eSound::Tower_fall_01, "Sound/SoundFx/Battle/Tower_fall_01", 1.0f},
        {eSound::Common_button_cannot, "Sound/SoundFx/UI/Common_button_cannot", 0.5f},
        {eSound::Reset_bonusability, "Sound/SoundFx/UI/Reset_bonusability", 0.8f},
    };
    for (const auto& c : cases) {
        SoundClipInfo* info = sound.ClipInfo(c.sound);
        ASSERT_NE(info, nullptr) << c.path;
        EXPECT_EQ(info->path, c.path);
        EXPECT_FLOAT_EQ(info->volume, c.volume) << c.path;
    }
    for (eSound value : EnumValues<eSound>()) {
        if (const SoundClipInfo* info = sound.ClipInfo(value)) {
            const std::string name(EnumName(value));
            // Compares the tail of the path with the enumerator's name. For "Sound/BGM/BGM_Lobby"
            // the path has 19 characters and the name 9, so the part from position 10 on is
            // compared.
            EXPECT_EQ(info->path.substr(info->path.size() - name.size()), name);
        }
    }
}

TEST_F(SoundManagerTest, EffectsAreMadeAtOnceMusicWhenFirstPlayedAndAMissingClipIsSilent) {
    SoundManager& sound = SoundManager::Instance();
    SoundClipInfo* button = sound.ClipInfo(eSound::Common_button);
    // Effects are ready before they are first played, while music waits until PlayBGM or
    // PreloadClips asks for it.
    EXPECT_TRUE(button->IsRendered());
    SoundClipInfo* lobby = sound.ClipInfo(eSound::BGM_Lobby);
    EXPECT_TRUE(lobby->HasResource());
    EXPECT_FALSE(lobby->IsRendered());
    sound.PlayBGM(eSound::BGM_Lobby, true);
    EXPECT_TRUE(lobby->IsRendered());
    const auto* first = button->clip().get();
    sound.PlayEffect(eSound::Common_button);
    // The same pointer before and after playing shows that the clip rendered at the start is used
    // again, not rendered anew.
    EXPECT_EQ(button->clip().get(), first);
    EXPECT_EQ(Channel(1).clip.get(), first);

    SoundClipInfo* select = sound.ClipInfo(eSound::Common_select);
    EXPECT_FALSE(select->HasResource());
    // This sound has a table entry but no descriptor. It still takes its turn: channel 2 is left
    // empty and the index moves on to 3, where a sound without an entry would leave the index
    // alone.
    sound.PlayEffect(eSound::Common_select);
    EXPECT_EQ(Channel(2).clip, nullptr);
    EXPECT_FALSE(Channel(2).playing);
    EXPECT_EQ(sound.GetAudioIndex(), 3);
    // Renders the music that has not been played yet, so BGM_StageCh1 is ready without a PlayBGM
    // call.
    sound.PreloadClips();
    EXPECT_TRUE(sound.ClipInfo(eSound::BGM_StageCh1)->IsRendered());
}

// NONE and BGM_StageCh3 have no entry at all, so the request ends before it reaches the backend:
// no call is recorded and no effect channel is used up.
TEST_F(SoundManagerTest, ASoundWithoutAnEntryIsSkipped) {
    SoundManager& sound = SoundManager::Instance();
    Backend().ClearCalls();
    sound.PlayEffect(eSound::NONE);
    sound.PlayBGM(eSound::BGM_StageCh3, true);
    EXPECT_TRUE(Backend().Calls().empty());
    EXPECT_EQ(sound.GetAudioIndex(), 1);
}

TEST_F(SoundManagerTest, ABrokenDescriptorStopsTheStartWithItsNameAndLeavesNoNode) {
    // The layer lacks its frequency. The file must be written before the first Instance() call,
    // because that is when effect descriptors are read.
    WriteClip("Sound/SoundFx/UI/Common_select",
              R"({"kind": "effect", "layers": [{"wave": "sine", "duration": 1}]})");
    try {
        SoundManager::Instance();
        FAIL() << "no error";
    } catch (const engine::ResourceError& error) {
        EXPECT_NE(std::string(error.what()).find("Sound/SoundFx/UI/Common_select"), std::string::npos)
            << error.what();
        // The message has to name the field as well as the resource, so that whoever edits the
        // descriptor can find the mistake.
        EXPECT_NE(std::string(error.what()).find("layers[0].freq"), std::string::npos) << error.what();
    }
    // A full scene step runs before the look-up, so that a node marked for removal is gone by the
    // time it is searched for.
    engine::SceneManager::Instance().BeginStep();
    engine::SceneManager::Instance().EndStep();
    EXPECT_EQ(engine::SceneManager::Instance().Persistent().Find("SoundManager"), nullptr);
}

TEST_F(SoundManagerTest, EffectsTakeTheThirtyChannelsInTurnAndTheThirtyFirstCutsTheOldest) {
    SoundManager& sound = SoundManager::Instance();
    for (int i = 1; i <= 30; ++i) {
        // Odd channels get the sword and even ones the button. Their different volumes, 0.26 and
        // 0.8, show that each channel keeps the volume of its own clip.
        sound.PlayEffect(i % 2 ? eSound::Melee_sword_01 : eSound::Common_button);
        EXPECT_TRUE(Channel(i).playing) << i;
        EXPECT_FLOAT_EQ(Channel(i).volume, i % 2 ? 0.26f : 0.8f) << i;
    }
    // After channel 30 the index wraps to 1 and not to 0, which would cut the music.
    EXPECT_EQ(sound.GetAudioIndex(), 1);
    EXPECT_EQ(ClipOn(1), "Melee_sword_01");
    Backend().ClearCalls();

    sound.PlayEffect(eSound::Common_button);
    const auto calls = Backend().Calls();
    ASSERT_GE(calls.size(), 2u);
    // The old sound is stopped before the new clip is played, and all calls stay on channel 1, so
    // the other 29 effects keep sounding.
    EXPECT_EQ(calls.front().kind, Kind::Stop);
    EXPECT_EQ(calls.front().channel, 1);
    EXPECT_EQ(calls.back().kind, Kind::Play);
    EXPECT_EQ(calls.back().channel, 1);
    EXPECT_EQ(ClipOn(1), "Common_button");
    for (const auto& call : calls) EXPECT_EQ(call.channel, 1);
    EXPECT_EQ(sound.GetAudioIndex(), 2);
    EXPECT_FALSE(Channel(0).playing);
}

TEST_F(SoundManagerTest, TheSameMusicGoesOnAndOtherMusicFadesOutFirst) {
    SoundManager& sound = SoundManager::Instance();
    sound.PlayBGM(eSound::BGM_Lobby, true);
    EXPECT_EQ(ClipOn(0), "BGM_Lobby");
    EXPECT_TRUE(Channel(0).playing);
    EXPECT_TRUE(Channel(0).loop);
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.6f);

    Backend().ClearCalls();
    sound.PlayBGM(eSound::BGM_Lobby, true);
    Frame();
    // Asking for the track that is already playing touches nothing, so the music does not jump
    // back to its beginning when two screens ask for the same track.
    EXPECT_TRUE(Backend().Calls().empty());

    sound.PlayBGM(eSound::BGM_StageCh1, true);
    // The first fade step of 0.02 is taken inside PlayBGM itself: 0.6 becomes 0.58 before any
    // frame has run.
    EXPECT_NEAR(Channel(0).volume, 0.58f, 1e-5f);
    std::vector<float> volumes;
    // From 0.58, 29 frames of 0.02 each bring the volume to 0 with the old clip still on the
    // channel. The swap comes in the frame after that, so the whole change takes 30 frames.
    for (int frame = 1; frame <= 29; ++frame) {
        Frame();
        ASSERT_EQ(ClipOn(0), "BGM_Lobby") << frame;
        volumes.push_back(Channel(0).volume);
    }
    for (std::size_t i = 1; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i - 1] - volumes[i], 0.02f, 1e-5f);
    EXPECT_NEAR(volumes.back(), 0.0f, 1e-4f);
    Frame();
    EXPECT_EQ(ClipOn(0), "BGM_StageCh1");
    EXPECT_TRUE(Channel(0).playing);
    // The new track starts at its full table volume; there is no fade in.
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.5f);
    EXPECT_FALSE(sound.IsBgmChanging());
    // From 0.5 the next change takes 25 frames.
    sound.PlayBGM(eSound::BGM_Endless, false);
    // The call lowers 0.5 to 0.48, 24 frames take that to 0, and the 25th makes the swap. The
    // length of a change thus depends on the volume it starts from.
    EXPECT_EQ(FramesUntilMusic("BGM_Endless"), 25);
    EXPECT_FALSE(Channel(0).loop);
}

TEST_F(SoundManagerTest, DuringAChangeTheLastMusicAskedForWins) {
    SoundManager& sound = SoundManager::Instance();
    sound.PlayBGM(eSound::BGM_Lobby, true);
    sound.PlayBGM(eSound::BGM_StageCh1, true);
    for (int i = 0; i < 10; ++i) Frame();
    // Asking again for where the change is heading does not start it over.
    sound.PlayBGM(eSound::BGM_StageCh1, true);
    // Ten frames of the thirty have passed and the volume is at 0.38. Nineteen more bring it to 0
    // and the twentieth swaps, so the repeated request has neither restarted the fade nor added a
    // step.
    EXPECT_EQ(FramesUntilMusic("BGM_StageCh1"), 20);

    // Changing its mind halfway: the fade goes on from where it was and ends on the last choice.
    sound.PlayBGM(eSound::BGM_Lobby, true);
    for (int i = 0; i < 5; ++i) Frame();
    // 0.5 less one step in the call and five in the frames: 0.5 - 6 × 0.02 = 0.38.
    EXPECT_NEAR(Channel(0).volume, 0.38f, 1e-5f);
    // Naming a new goal takes one step at once, from 0.38 to 0.36. Then 18 frames reach 0 and the
    // 19th starts the music.
    sound.PlayBGM(eSound::BGM_StageCh1, true);
    Backend().ClearCalls();
    int frames = 0;
    // Waits for a recorded Play call instead of a clip name. BGM_StageCh1 is both the fading track
    // and the final choice, so FramesUntilMusic would find its name after the first frame. The
    // limit of 100 keeps a fade that does not end from hanging the test.
    while (Backend().CallsOf(Kind::Play, 0).empty() && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 19);
    // A single clip change proves that BGM_Lobby, the choice given up halfway, was not put on the
    // channel in between.
    EXPECT_TRUE(Backend().CallsOf(Kind::Clip, 0).size() == 1u);
    EXPECT_EQ(ClipOn(0), "BGM_StageCh1");
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.5f);
}

TEST_F(SoundManagerTest, WithMusicOffNothingPlaysAndSwitchingOnPlaysTheLastClip) {
    SoundManager& sound = SoundManager::Instance();
    sound.PlayBGM(eSound::BGM_Lobby, true);
    sound.ChangeBgmOptionKey();
    EXPECT_FALSE(sound.IsSoundBgOn());
    EXPECT_EQ(sound.Store().GetInt(TextData::SoundBGMKey), 0);
    EXPECT_FALSE(Channel(0).playing);

    // A request made while music is off is dropped, not remembered. Sixty frames are twice the
    // length of a fade from 0.6, so a hidden change would have finished by then.
    sound.PlayBGM(eSound::BGM_StageCh1, true);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(ClipOn(0), "BGM_Lobby");
    EXPECT_FALSE(Channel(0).playing);

    sound.ChangeBgmOptionKey();
    EXPECT_TRUE(sound.IsSoundBgOn());
    EXPECT_EQ(sound.Store().GetInt(TextData::SoundBGMKey), 1);
    // Switching on plays the clip still on the channel, which is BGM_Lobby and not the track asked
    // for in the meantime.
    EXPECT_EQ(ClipOn(0), "BGM_Lobby");
    EXPECT_TRUE(Channel(0).playing);
}

TEST_F(SoundManagerTest, MusicSwitchedOffDuringAFadeDoesNotStartTheNewTrack) {
    SoundManager& sound = SoundManager::Instance();
    sound.PlayBGM(eSound::BGM_Lobby, true);
    sound.PlayBGM(eSound::BGM_StageCh1, true);
    Frame();
    sound.ChangeBgmOptionKey();
    // The fade keeps running with music off: one frame before the switch and 29 after it make the
    // usual 30. The new clip is then put on the channel but not played.
    EXPECT_EQ(FramesUntilMusic("BGM_StageCh1"), 29);
    EXPECT_FALSE(Channel(0).playing);
    sound.ChangeBgmOptionKey();
    // The waiting clip starts when music is switched on again, at its own volume and not at the 0
    // where the fade ended.
    EXPECT_TRUE(Channel(0).playing);
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.5f);
}

TEST_F(SoundManagerTest, EffectsOffEmptiesTheirChannelsUntilTheNextEffect) {
    SoundManager& sound = SoundManager::Instance();
    sound.PlayBGM(eSound::BGM_Lobby, true);
    // Five effects use channels 1 to 5, which leaves the index at 6.
    for (int i = 0; i < 5; ++i) sound.PlayEffect(eSound::Common_button);
    sound.ChangeSndEffOptionKey();
    EXPECT_FALSE(sound.IsSoundEffOn());
    EXPECT_EQ(sound.Store().GetInt(TextData::SoundEffectKey), 0);
    // Ignored while effects are off, and it does not use up channel 6 either; the check of that
    // channel further down depends on this.
    sound.PlayEffect(eSound::Common_button);
    sound.ChangeSndEffOptionKey();
    EXPECT_TRUE(sound.IsSoundEffOn());
    for (int i = 1; i <= 30; ++i) {
        // Switching off removes the clips as well as stopping them, and switching on again does
        // not bring them back.
        EXPECT_EQ(Channel(i).clip, nullptr) << i;
        EXPECT_FALSE(Channel(i).playing) << i;
    }
    EXPECT_EQ(ClipOn(0), "BGM_Lobby");
    EXPECT_TRUE(Channel(0).playing);

    sound.PlayEffect(eSound::Common_button);
    EXPECT_EQ(ClipOn(6), "Common_button");
    int filled = 0;
    // Adds a bool per channel, so the sum is the number of channels that hold a clip.
    for (int i = 1; i <= 30; ++i) filled += Channel(i).clip != nullptr;
    EXPECT_EQ(filled, 1);
}

TEST_F(SoundManagerTest, RandomVariantsAreEquallyLikelyAndOtherValuesPlayThemselves) {
    SoundManager& sound = SoundManager::Instance();
    std::map<std::string, int> counts;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        sound.PlayEffectRandom(eSound::Melee_sword_01);
        // The index already points to the next channel, so the one just used is the index less 1.
        // When the index has wrapped to 1, that channel is 30.
        ++counts[ClipOn(sound.GetAudioIndex() == 1 ? 30 : sound.GetAudioIndex() - 1)];
    }
    ASSERT_EQ(counts.size(), 3u);
    // Each variant is expected 1000 times in 3000 draws, give or take 100. The standard deviation
    // of such a count is about 26, so the margin is nearly four times that.
    for (const char* name : {"Melee_sword_01", "Melee_sword_02", "Melee_sword_03"})
        EXPECT_NEAR(counts[name], kDraws / 3, kDraws / 3 / 10) << name;

    const std::uint64_t draws = engine::Random::Instance().DrawCount();
    for (int i = 0; i < 20; ++i) {
        sound.PlayEffectRandom(eSound::Melee_sword_02);
        EXPECT_EQ(ClipOn(sound.GetAudioIndex() == 1 ? 30 : sound.GetAudioIndex() - 1), "Melee_sword_02");
    }
    // A sound without variants must not draw a random number at all. An idle draw would shift the
    // sequence for whatever else uses the shared generator.
    EXPECT_EQ(engine::Random::Instance().DrawCount(), draws);

    const std::pair<eSound, int> groups[] = {
        {eSound::Buttonskill_whirlwind_hit_01, 3},
        {eSound::Melee_daggerstab_01, 2},
        {eSound::Range_rifleshoot_01, 3},
        {eSound::Range_magic_01, 2},
        {eSound::Melee_sword_02, 0},
        {eSound::Range_bowstring_01, 0},
        {eSound::Common_button, 0},
    };
    for (const auto& [value, count] : groups)
        EXPECT_EQ(SoundManager::VariantCount(value), count) << EnumName(value);
}

TEST_F(SoundManagerTest, SwitchesLiveInTheStore) {
    SoundManager& sound = SoundManager::Instance();
    // A store without the switches gets both written as 1, so sound is on at the first start.
    EXPECT_EQ(sound.Store().GetInt(TextData::SoundBGMKey), 1);
    EXPECT_EQ(sound.Store().GetInt(TextData::SoundEffectKey), 1);

    engine::MemoryKeyValueStore save;
    save.SetInt(TextData::SoundBGMKey, 0);
    // Music is playing when the store changes, so adopting one whose music switch is 0 has to stop
    // it at once.
    sound.PlayBGM(eSound::BGM_Lobby, true);
    sound.SetStore(&save);
    EXPECT_FALSE(sound.IsSoundBgOn());
    EXPECT_TRUE(sound.IsSoundEffOn());
    // The effect switch was missing from this store. Adoption fills in 1 for it and leaves the
    // stored 0 for music as it is.
    EXPECT_EQ(save.GetInt(TextData::SoundEffectKey), 1);
    EXPECT_FALSE(Channel(0).playing);

    sound.ChangeSndEffOptionKey();
    EXPECT_EQ(save.GetInt(TextData::SoundEffectKey), 0);

    // MuteAll silences without writing to the store, and setSoundAll goes back to what the store
    // says. Both switches are stored as 0 here, so everything stays off after the pair of calls.
    sound.MuteAll();
    sound.setSoundAll();
    EXPECT_FALSE(sound.IsSoundBgOn());
    EXPECT_FALSE(sound.IsSoundEffOn());
    // Written past the manager, straight into the store. The manager takes the new values up at
    // setSoundAll.
    save.SetInt(TextData::SoundBGMKey, 1);
    save.SetInt(TextData::SoundEffectKey, 1);
    sound.MuteAll();
    EXPECT_FALSE(sound.IsSoundBgOn());
    EXPECT_EQ(save.GetInt(TextData::SoundBGMKey), 1);
    sound.setSoundAll();
    EXPECT_TRUE(sound.IsSoundBgOn());
    EXPECT_TRUE(sound.IsSoundEffOn());
    EXPECT_TRUE(Channel(0).playing);
}

TEST_F(SoundManagerTest, WhirlwindPlaysAtOnceThenEveryTwoPointTwoSecondsOfGameTime) {
    SoundManager& sound = SoundManager::Instance();
    sound.StartSoundWhirlwind();
    EXPECT_EQ(PlaysOf("Buttonskill_whirlwind_move"), 1);
    // Runs 65 frames, one short of 2.2 × 30 = 66, so the next single frame has to bring the second
    // play.
    for (int i = 1; i < 66; ++i) Frame();
    EXPECT_EQ(PlaysOf("Buttonskill_whirlwind_move"), 1);
    Frame();
    EXPECT_EQ(PlaysOf("Buttonskill_whirlwind_move"), 2);

    // At time scale 0 no game time passes, so 300 frames, ten seconds of real steps, add no play.
    engine::FrameClock::Instance().SetTimeScale(0.0f);
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(PlaysOf("Buttonskill_whirlwind_move"), 2);

    // At battle speed 1.1 a frame holds 1.1 / 30 s: the next play comes after 60 frames.
    engine::FrameClock::Instance().SetTimeScale(1.1f);
    int frames = 0;
    while (PlaysOf("Buttonskill_whirlwind_move") == 2 && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 60);

    // Starting while already running plays at once and replaces the old repeat. One scheduled task
    // for the owner shows that two do not run side by side, which would double the sound.
    sound.StartSoundWhirlwind();
    EXPECT_EQ(PlaysOf("Buttonskill_whirlwind_move"), 4);
    EXPECT_EQ(engine::Scheduler::Instance().CountOwner(sound.Owner().Id()), 1u);
    sound.StopSoundWhirlwind();
    EXPECT_FALSE(sound.IsWhirlwindPlaying());
    // At scale 1.1 these 200 frames would hold three more plays if the repeat were still alive.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(PlaysOf("Buttonskill_whirlwind_move"), 4);
}

// A save whose music switch a careless tool wrote as "abc": reading it fails. The manager must not keep
// that store, because its owner frees it after the failure; it goes on with the store it had.
TEST_F(SoundManagerTest, AStoreThatCannotBeReadIsNotAdopted) {
    lhtest::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite3";
    { engine::SqliteKeyValueStore create(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // Puts text under a key whose type column says 'int'. The row is written with SQLite directly
    // because the store's own SetInt takes nothing but numbers.
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('SoundBGMKey', 'int', 'abc')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The raw connection is closed before the store class opens the same file.
    sqlite3_close(db);

    SoundManager& sound = SoundManager::Instance();
    // Keeps the address of the store in use, so that "not adopted" can be checked by identity and
    // not just by equal values.
    engine::KeyValueStore* before = &sound.Store();
    {
        auto damaged = std::make_unique<engine::SqliteKeyValueStore>(file);
        // Shows first that the read really fails, so the refusal below has this cause and not
        // another.
        ASSERT_THROW(damaged->GetInt(TextData::SoundBGMKey), engine::StoreError);
        // The manager turns the error into a false result. It must have read the switches before
        // giving up its old store, otherwise the old pointer would already be lost here.
        EXPECT_FALSE(sound.SetStore(damaged.get()));
        EXPECT_EQ(&sound.Store(), before);
    }
    // The damaged store is gone; the switches still work on the manager's own.
    sound.ChangeBgmOptionKey();
    EXPECT_FALSE(sound.IsSoundBgOn());
    EXPECT_EQ(sound.Store().GetInt(TextData::SoundBGMKey), 0);
    // A good store is adopted.
    engine::MemoryKeyValueStore good;
    EXPECT_TRUE(sound.SetStore(&good));
    EXPECT_EQ(&sound.Store(), &good);
    // The manager's own store has music off by now. Music is on again because the empty new store
    // was filled with the default of 1.
    EXPECT_TRUE(sound.IsSoundBgOn());
    // The local store is destroyed at the end of this body, before TearDown resets the manager, so
    // the manager must have let go of it by then.
    sound.SetStore(nullptr);
}

// A store on a file the game may read but not write (a read-only save folder): every write fails.
class ReadOnlyStore final : public engine::KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    std::optional<engine::ValueType> TypeOf(std::string_view key) const override {
        return values.TypeOf(key);
    }
    std::int64_t GetInt(std::string_view key, std::int64_t fallback) const override {
        return values.GetInt(key, fallback);
    }
    double GetFloat(std::string_view key, double fallback) const override {
        return values.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return values.GetString(key, fallback);
    }
    // All the writing calls end in Refuse, while the reading ones pass through to the inner store.
    // A caller can therefore read the switches but fails as soon as it tries to add a missing one.
    void SetInt(std::string_view, std::int64_t) override { Refuse(); }
    void SetFloat(std::string_view, double) override { Refuse(); }
    void SetString(std::string_view, std::string_view) override { Refuse(); }
    void DeleteKey(std::string_view) override { Refuse(); }
    void DeleteAll() override { Refuse(); }
    std::vector<std::string> Keys() const override { return values.Keys(); }
    // Saving and the transaction calls do nothing instead of failing, so the error comes from the
    // write itself and not from the steps around it.
    void Save() override {}
    void BeginTransaction() override {}
    void Commit() override {}
    void Rollback() override {}
    bool InTransaction() const override { return false; }

    // Public on purpose of the tests: filling this inner store directly goes round the refusal and
    // gives a read-only store that already has content.
    engine::MemoryKeyValueStore values;

  private:
    // Throws the same error type as a real store would, and [[noreturn]] tells the compiler that
    // control does not come back to the caller.
    [[noreturn]] static void Refuse() {
        throw engine::StoreError("prefs.sqlite3", "attempt to write a readonly database");
    }
};

TEST_F(SoundManagerTest, AReadOnlyStoreWithoutTheSwitchesIsNotAdopted) {
    SoundManager& sound = SoundManager::Instance();
    engine::KeyValueStore* before = &sound.Store();
    {
        ReadOnlyStore readOnly;
        // The store is empty, so adopting it means writing the two defaults, and the first write
        // is refused. The manager has to stay with its old store, because this one is destroyed
        // when the block ends.
        EXPECT_FALSE(sound.SetStore(&readOnly));
        EXPECT_EQ(&sound.Store(), before);
    }
    // The switch still works after the failed adoption, which shows that the manager writes to its
    // own store and not to the refused one.
    sound.ChangeSndEffOptionKey();
    EXPECT_FALSE(sound.IsSoundEffOn());
    // With both switches already there, reading alone succeeds: the store is adopted.
    ReadOnlyStore complete;
    // Filled through the inner store, since SetInt on the outer one would throw.
    complete.values.SetInt(TextData::SoundBGMKey, 1);
    complete.values.SetInt(TextData::SoundEffectKey, 1);
    EXPECT_TRUE(sound.SetStore(&complete));
    EXPECT_TRUE(sound.IsSoundEffOn());
    sound.SetStore(nullptr);
}

}  // namespace
