/*
 * Checks the skill buttons of a battle: the figures they take from the skill table, the cool-down
 * that gates a cast, the look of an empty slot and the scaling under a finger. SetUp adds a
 * LIGHTNING row to the fixture tables, Start gives the player two skills and picks what goes in
 * the two slots, and tests then call OnBtnSkill with 0 for a press, 1 for a release and 2 for the
 * click that casts. A button starts on cool-down, so a cast has to be preceded by WaitOutCoolTime.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/BtnSkill.h"
#include "data/TableDataManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class BtnSkillTest : public BattleTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because LIGHTNING's row is added to tables that it loads.
        BattleTest::SetUp();
        auto row = [](int index, const char* name, double cool, double value1) {
            return Json{{"Index", index},       {"Name", name},
                        {"CoolTime", cool},     {"Duration", 3.0},
                        {"DurationIncLv", 0.5}, {"Value1", value1},
                        {"Value1IncLv", 5.0},   {"Value2", 1.0},
                        {"Value2IncLv", 0.25},  {"PriceType", index ? "COMMON" : "NONE"},
                        {"LvUpPriceMulti", 1}};
        };
        // NONE and WHIRLWIND (cool-down 20, duration 3 + 0.1, values 50 + 5 and 1 + 0.25 per level) come
        // with the fixture tables.
        TableDataManager::Instance().loadData(6, Json::array({row(5, "LIGHTNING", 6, 70)}));
    }

    // The player owns both skills whatever is selected; first and second name what slots 0 and 1
    // hold, and "NONE" leaves a slot empty.
    void Start(const char* first, const char* second, int lightningLevel = 1) {
        Json player = DefaultPlayer();
        player["skills"] = Json::array({Json{{"name", "WHIRLWIND"}, {"level", 3}},
                                        Json{{"name", "LIGHTNING"}, {"level", lightningLevel}}});
        player["selectedSkills"] = Json::array({first, second});
        StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
        StopWaves();
    }

    BtnSkill& Button(int slot) const { return *Manager().listScBtnSkill[static_cast<std::size_t>(slot)]; }
    static bool Shown(const engine::Component* part) { return BattleLabel::IsShown(part); }
    void WaitOutCoolTime(int slot) {
        StepUntil([&] { return !Button(slot).isCoolTime; });
    }
};

TEST_F(BtnSkillTest, TakesTheFiguresOfThePlayersLevel) {
    Start("WHIRLWIND", "LIGHTNING", 2);
    ASSERT_EQ(Manager().listScBtnSkill.size(), 2u);
    const BtnSkill& whirlwind = Button(0);
    EXPECT_EQ(whirlwind.skillName, eSkillName::WHIRLWIND);
    EXPECT_FLOAT_EQ(whirlwind.coolTime, 20.0f);
    // Level 3 is two steps above level 1, so the duration is 3 + 2 * 0.1 = 3.2, and the values are
    // 50 + 10 = 60 and 1 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(whirlwind.duration, 3.0f + 2 * 0.1f);
    EXPECT_FLOAT_EQ(whirlwind.skillValue1, 50.0f + 2 * 5.0f);
    EXPECT_FLOAT_EQ(whirlwind.skillValue2, 1.0f + 2 * 0.25f);
    EXPECT_EQ(Button(1).skillName, eSkillName::LIGHTNING);
    // Level 2 adds one step to the row's Value1: 70 + 5 = 75.
    EXPECT_FLOAT_EQ(Button(1).skillValue1, 75.0f);
}

TEST_F(BtnSkillTest, StartsOnAFullCoolDownAndCastsOnlyWhenItIsOver) {
    Start("LIGHTNING", "WHIRLWIND");
    BtnSkill& button = Button(0);
    EXPECT_TRUE(button.isCoolTime);
    EXPECT_TRUE(Shown(button.imgCoolTime));
    EXPECT_TRUE(Shown(button.textCoolTime));
    EXPECT_FALSE(Shown(button.imgDisable));
    button.OnBtnSkill(2);
    EXPECT_EQ(sink.Count("input skill 0 refused"), 1);
    EXPECT_EQ(sink.Count("sound Common_button_cannot"), 1);
    EXPECT_EQ(sink.Count("damage BASEENEMY"), 0);

    // The label counts whole seconds up, the dial empties with the time gone by.
    const float left = button.coolTime - button.deltaTimeCoolTime;
    // With 5.3 s left the cast to int gives 5 and the label reads 6, so it never shows 0 while
    // time remains.
    EXPECT_EQ(button.textCoolTime->GetText(), std::to_string(static_cast<int>(left) + 1));
    EXPECT_NEAR(button.imgCoolTime->FillAmount(), left / button.coolTime, 1e-5f);

    WaitOutCoolTime(0);
    EXPECT_FALSE(Shown(button.imgCoolTime));
    EXPECT_FALSE(Shown(button.textCoolTime));
    // A press and a release alone must not cast, even with the cool-down over.
    button.OnBtnSkill(0);
    button.OnBtnSkill(1);
    EXPECT_EQ(sink.Count("damage BASEENEMY"), 0);
    button.OnBtnSkill(2);
    EXPECT_EQ(sink.Count("input skill 0 ok"), 1);
    // Level 1 adds no step to the 70 of the table. The space after the number keeps a longer one,
    // such as 700, from matching.
    EXPECT_EQ(sink.Count("damage BASEENEMY 70 "), 1);
    EXPECT_TRUE(button.isCoolTime);
    // No Step has run since the click, yet the new cool-down has already counted 1.1 / 30, about
    // 0.037 s, rather than standing at zero.
    EXPECT_NEAR(button.deltaTimeCoolTime, 1.1f / 30.0f, 1e-5f);
}

TEST_F(BtnSkillTest, AnEmptyOrUnownedSlotStaysGreyAndIgnoresInput) {
    Json player = DefaultPlayer();
    // Start would grant WHIRLWIND as well, so the player is put together here with LIGHTNING
    // alone.
    player["skills"] = Json::array({Json{{"name", "LIGHTNING"}, {"level", 1}}});
    player["selectedSkills"] = Json::array({"NONE", "LIGHTNING"});
    StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
    BtnSkill& empty = Button(0);
    EXPECT_EQ(empty.skillName, eSkillName::NONE);
    EXPECT_TRUE(Shown(empty.imgDisable));
    EXPECT_TRUE(Shown(empty.imgCoolTime));
    EXPECT_FALSE(Shown(empty.imgIconSkill));
    empty.OnBtnSkill(2);
    // The text stops before the outcome, so an accepted and a refused input would both be counted.
    EXPECT_EQ(sink.Count("input skill 0"), 0);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().SetBattleState(eBattleState::CONTINUE);
    // A continue takes the grey off a button that holds a skill; an empty slot has to keep it.
    EXPECT_TRUE(Shown(empty.imgDisable));
}

TEST_F(BtnSkillTest, InputOutsidePlayIsIgnored) {
    Start("LIGHTNING", "NONE");
    // With the cool-down over, the pause is the one thing left that can stop the cast.
    WaitOutCoolTime(0);
    Manager().RequestPause();
    ASSERT_EQ(Manager().battleState, eBattleState::PAUSE);
    Button(0).OnBtnSkill(2);
    EXPECT_EQ(sink.Count("input skill"), 0);
    EXPECT_FALSE(Button(0).isCoolTime);
}

// One run of the press test: the battle state at the press, the state at the release, and the
// scale expected in between. The name becomes the suffix of the test's name, so it must be unique
// and hold no spaces.
struct PressCase {
    const char* name;
    eBattleState pressedIn;
    eBattleState releasedIn;
    float heldScale;
};

class BtnSkillPressTest : public BtnSkillTest, public ::testing::WithParamInterface<PressCase> {};

// A press grows the button only in PLAY, and a release always gives back exactly what the press took,
// so the battle changing state under a held finger leaves no button too big or too small.
TEST_P(BtnSkillPressTest, APressGrowsTheButtonOnlyInPlayAndTheReleaseAlwaysRestoresIt) {
    Start("LIGHTNING", "NONE");
    BtnSkill& button = Button(0);
    // The second round starts from whatever the first left behind, so a press remembered too long
    // or a scale that drifts shows up there.
    for (int round = 0; round < 2; ++round) {
        // The field is written directly instead of through SetBattleState, so that nothing but the
        // button's own handling can change its scale.
        Manager().battleState = GetParam().pressedIn;
        button.OnBtnSkill(0);
        EXPECT_FLOAT_EQ(button.tr->LocalScale().x, GetParam().heldScale) << "round " << round;
        Manager().battleState = GetParam().releasedIn;
        button.OnBtnSkill(1);
        EXPECT_FLOAT_EQ(button.tr->LocalScale().x, 1.0f) << "round " << round;
        EXPECT_FLOAT_EQ(button.tr->LocalScale().y, 1.0f) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, BtnSkillPressTest,
    ::testing::Values(PressCase{"inPlay", eBattleState::PLAY, eBattleState::PLAY, 1.08f},
                      PressCase{"battleEndsWhileHeld", eBattleState::PLAY, eBattleState::WIN, 1.08f},
                      PressCase{"heldIntoPlay", eBattleState::START, eBattleState::PLAY, 1.0f},
                      PressCase{"paused", eBattleState::PAUSE, eBattleState::PAUSE, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BtnSkillTest, ACoolDownInterruptedByALossResumesAfterAContinueAndRestartsOnARetry) {
    Start("WHIRLWIND", "LIGHTNING");
    BtnSkill& button = Button(0);
    // Stops with at most 4 of the 20 seconds left, so about 16 have been counted when the battle
    // is lost.
    StepUntil([&] { return button.coolTime - button.deltaTimeCoolTime <= 4.0f; });
    const float elapsed = button.deltaTimeCoolTime;
    Manager().SetBattleState(eBattleState::LOSE);
    EXPECT_TRUE(Shown(button.imgDisable));
    EXPECT_TRUE(Shown(button.imgCoolTime));
    // The dial is drawn full during the loss although only a fifth of the cool-down is left; the
    // elapsed time itself stays untouched.
    EXPECT_FLOAT_EQ(button.imgCoolTime->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown(button.textCoolTime));
    Step(60);
    EXPECT_FLOAT_EQ(button.deltaTimeCoolTime, elapsed);

    Manager().SetBattleState(eBattleState::CONTINUE);
    EXPECT_FALSE(Shown(button.imgDisable));
    EXPECT_TRUE(button.isCoolTime);
    EXPECT_NEAR(button.coolTime - button.deltaTimeCoolTime, 4.0f, 0.1f);
    const int frames = StepUntil([&] { return !button.isCoolTime; });
    EXPECT_NEAR(frames, FramesFor(4.0f), 3);

    // The cool-down has run out by now, so the one found after the retry must be newly started,
    // not resumed.
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().Retry();
    EXPECT_FALSE(Shown(button.imgDisable));
    EXPECT_TRUE(button.isCoolTime);
    EXPECT_LT(button.deltaTimeCoolTime, 0.1f);
}

}  // namespace
}  // namespace battletest
