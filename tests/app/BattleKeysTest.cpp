// The desktop keyboard, mouse and window events of a battle, fed in as SDL events through the event
// mapper the window uses, so each test runs the whole path from SDL to the battle's button handlers.
#include "app/BattleKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleEventSink.h"
#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/EnergyGage.h"
#include "battle/Unit.h"
#include "data/GameData.h"
#include "engine/backend/sdl/SdlEventMapper.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

// The action is held as a string because the sink receives only a view, whose characters need not
// outlive the call.
struct InputRecord {
    std::string action;
    int slot = 0;
    bool ok = false;
};

class InputSink : public BattleEventSink {
  public:
    std::vector<InputRecord> inputs;
    void OnInput(std::string_view action, int slot, bool ok) override {
        inputs.push_back({std::string(action), slot, ok});
    }
};

// Starts each test inside a running battle, with a sink that records what the button handlers
// report. Key and Window feed one SDL event to the mapper and then step once, so a test can check
// the result right after the call.
class BattleKeysTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        MakeApp();
        // Stage 2: the first stage's tutorial battle hides the speed button.
        StartPlaying(1, 2);
        // Attached only once the battle is in PLAY: Manager() throws without a battle, and the
        // tests rely on the list of inputs starting empty.
        Manager().SetEventSink(&sink);
        Manager().SetShellOutput(false);
    }
    void TearDown() override {
        // The battle holds a pointer to a member of this fixture, so it is detached before the
        // teardown. Instance() is checked for null because TearDown also runs when SetUp failed
        // before a battle was loaded, where Manager() would throw.
        if (BattleManager* manager = BattleManager::Instance()) manager->SetEventSink(nullptr);
        AppTest::TearDown();
    }
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        mapper.Handle(event);
        Step();
    }
    void Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        mapper.Handle(event);
        Step();
    }
    // A full gauge keeps a summon from being refused for lack of energy.
    void FillEnergy() {
        EnergyGage& gage = *Manager().scEnergyGage;
        gage.set_energy(gage.max);
    }

    engine::SdlEventMapper mapper;
    InputSink sink;
};

// A key and the zero-based slot it should summon.
struct SlotKey {
    SDL_Keycode key;
    int slot;
};

class BattleKeysSlotTest : public BattleKeysTest, public ::testing::WithParamInterface<SlotKey> {};

// The slot is followed to its unit: key 3 carries slot 2, so the newest ally must bear the name at
// kStartingParty[2] and the sink must report slot 2 as accepted.
TEST_P(BattleKeysSlotTest, ADigitSummonsItsSlot) {
    FillEnergy();
    const int before = Manager().GetSpawnUnitTotalCountAlliance();
    Key(GetParam().key);
    // This has to be fatal, because back() on an empty list below would be undefined.
    ASSERT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), before + 1);
    EXPECT_EQ(Manager().listSpawnUnitAlliance.back()->unitName,
              GameApp::kStartingParty[static_cast<std::size_t>(GetParam().slot)]);
    ASSERT_FALSE(sink.inputs.empty());
    EXPECT_EQ(sink.inputs.back().action, "summon");
    EXPECT_EQ(sink.inputs.back().slot, GetParam().slot);
    EXPECT_TRUE(sink.inputs.back().ok);
}

// The six digits of the main row are all covered, the keypad by its first and last slot.
INSTANTIATE_TEST_SUITE_P(Keys, BattleKeysSlotTest,
                         ::testing::Values(SlotKey{SDLK_1, 0}, SlotKey{SDLK_2, 1}, SlotKey{SDLK_3, 2},
                                           SlotKey{SDLK_4, 3}, SlotKey{SDLK_5, 4}, SlotKey{SDLK_6, 5},
                                           SlotKey{SDLK_KP_1, 0}, SlotKey{SDLK_KP_6, 5}));

// The refusal must still reach the sink as a summon with ok false, which shows that the key got as
// far as the button's handler instead of being dropped.
TEST_F(BattleKeysTest, ASummonWithoutEnergyIsRefusedLikeAClick) {
    Manager().scEnergyGage->set_energy(0);
    Key(SDLK_1);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 0);
    ASSERT_FALSE(sink.inputs.empty());
    EXPECT_EQ(sink.inputs.back().action, "summon");
    EXPECT_FALSE(sink.inputs.back().ok);
}

TEST_F(BattleKeysTest, OtherKeysSummonNothing) {
    FillEnergy();
    // 0 and 7 lie just outside the range of slots. With the gauge full, lack of energy cannot be
    // what stops a summon, and the empty sink shows that not even a refused one was tried.
    for (SDL_Keycode key : {SDLK_0, SDLK_7, SDLK_a, SDLK_F1}) Key(key);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 0);
    EXPECT_TRUE(sink.inputs.empty());
}

// The exact counts show that each press reports one input. Whether the skill was accepted is left
// unchecked.
TEST_F(BattleKeysTest, QAndWPressTheTwoSkillButtons) {
    ASSERT_EQ(Manager().listScBtnSkill.size(), 2u);
    Key(SDLK_q);
    ASSERT_EQ(sink.inputs.size(), 1u);
    EXPECT_EQ(sink.inputs[0].action, "skill");
    EXPECT_EQ(sink.inputs[0].slot, 0);
    Key(SDLK_w);
    ASSERT_EQ(sink.inputs.size(), 2u);
    EXPECT_EQ(sink.inputs[1].action, "skill");
    EXPECT_EQ(sink.inputs[1].slot, 1);
}

TEST_F(BattleKeysTest, RPressesTheRechargeButton) {
    FillEnergy();
    Key(SDLK_r);
    ASSERT_EQ(sink.inputs.size(), 1u);
    EXPECT_EQ(sink.inputs[0].action, "recharge");
}

TEST_F(BattleKeysTest, SpacePausesAndResumes) {
    Key(SDLK_SPACE);
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
    // A pause freezes the game through the time scale, yet the second Space must still get through
    // while it is zero.
    EXPECT_EQ(engine::FrameClock::Instance().TimeScale(), 0.0f);
    Key(SDLK_SPACE);
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
    EXPECT_GT(engine::FrameClock::Instance().TimeScale(), 0.0f);
}

TEST_F(BattleKeysTest, ThePausePanelShowsEveryKey) {
    Key(SDLK_SPACE);
    ASSERT_EQ(Manager().battleState, eBattleState::PAUSE);
    engine::Node* keys = Manager().Owner().FindDeep("textKeys");
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->ActiveInHierarchy());
    const std::string& text = keys->GetComponent<engine::Text>()->GetText();
    // "R " and "D " carry a space so that a capital letter starting some word does not pass for
    // the key.
    for (const char* key : {"1-6", "Q W", "R ", "Space", "D ", "Esc"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(BattleKeysTest, EscapeIsTheBackKeyAndPauses) {
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
}

// Both checks compare with the starting value, so the test holds whichever speed the battle begins
// with.
TEST_F(BattleKeysTest, DSwitchesDoubleSpeed) {
    const bool before = GameData::Instance().DoubleSpeed;
    Key(SDLK_d);
    EXPECT_NE(GameData::Instance().DoubleSpeed, before);
    Key(SDLK_d);
    EXPECT_EQ(GameData::Instance().DoubleSpeed, before);
}

// Regaining focus must leave the battle paused, so the player resumes it on purpose.
TEST_F(BattleKeysTest, LosingFocusPausesAndRegainingItDoesNotResume) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The first stage's first battle is the tutorial: it has no speed button, so D does nothing there.
TEST_F(AppTest, TheTutorialBattleHasNoSpeedKey) {
    // This test uses the plain fixture, since BattleKeysTest always starts stage 2; hence its own
    // mapper and hand-made event.
    MakeApp();
    StartPlaying(1, 1);
    // Confirms the premise first: in a battle without the tutorial, D would switch the speed.
    ASSERT_TRUE(Manager().isShowTutorial);
    engine::SdlEventMapper mapper;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_d;
    mapper.Handle(event);
    Step();
    EXPECT_FALSE(GameData::Instance().DoubleSpeed);
}

}  // namespace
}  // namespace apptest
