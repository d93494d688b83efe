/*
 * Checks how the recharge button raises its level during a battle: what it costs, what the energy
 * gauge gets from it, and when it refuses. Play starts a battle at a saved level with the waves
 * stopped; the button begins on cool-down, so a click can succeed only after WaitOutCoolDown.
 * Tests then set the energy by hand, call OnBtnRecharge directly and read the button, the gauge
 * and the events recorded in sink.
 */
#include "battle/BtnReCharge.h"

#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class BtnReChargeTest : public BattleTest {
  protected:
    BtnReCharge& Button() const { return *Manager().scBtnReCharge; }
    EnergyGage& Gage() const { return *Manager().scEnergyGage; }

    void Play(int level) {
        Json player = DefaultPlayer();
        player["rechargeLev"] = level;
        StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
        StopWaves();
    }
    void WaitOutCoolDown() {
        StepUntil([this] { return !Button().isCoolTime; }, FramesFor(9.0f));
    }
};

TEST_F(BtnReChargeTest, EveryBattleBeginsWithTheEightSecondCoolDown) {
    Play(2);
    EXPECT_TRUE(Button().isCoolTime);
    // Thirty is well above the cost of 10 at level 2, so the cool-down alone explains the refusal.
    Gage().set_energy(30);
    Button().OnBtnRecharge(2);
    EXPECT_EQ(Button().rechargeLevelNow, 2);
    EXPECT_EQ(sink.Matching("input").back().text, "input recharge -1 refused");
    EXPECT_EQ(sink.Count("sound Common_button_cannot"), 1);
}

TEST_F(BtnReChargeTest, RaisingAtExactlyTheCostLeavesNoEnergyAndRaisesTheCap) {
    Play(2);
    WaitOutCoolDown();
    ASSERT_EQ(Button().rechargeLevelUpCost, 10);
    Gage().set_energy(10);
    Button().OnBtnRecharge(2);
    EXPECT_EQ(Button().rechargeLevelNow, 3);
    EXPECT_EQ(Gage().energy(), 0);
    EXPECT_EQ(Gage().max, 40);
    EXPECT_FLOAT_EQ(Gage().chargeTime, 0.4f);
    EXPECT_EQ(Button().rechargeLevelUpCost, 20);
    EXPECT_EQ(Button().textNowLv->GetText(), "3");
    EXPECT_EQ(Button().textLvUpCost->GetText(), "20");
    EXPECT_EQ(sink.Count("sound Recharge_lvup"), 1);
    EXPECT_TRUE(Button().isCoolTime);
}

TEST_F(BtnReChargeTest, TooLittleEnergyIsRefusedAndGreyed) {
    Play(2);
    WaitOutCoolDown();
    // One short of the cost of 10, the boundary the test above accepts.
    Gage().set_energy(9);
    Button().OnBtnRecharge(2);
    EXPECT_EQ(Button().rechargeLevelNow, 2);
    EXPECT_EQ(Gage().energy(), 9);
    // Greying is not part of the click: a check every 0.1 s does it, so the test steps one frame
    // past that.
    Step(FramesFor(0.1f) + 1);
    EXPECT_TRUE(Button().imgDisable->Owner().ActiveSelf());
    Gage().set_energy(10);
    Step(FramesFor(0.1f) + 1);
    EXPECT_FALSE(Button().imgDisable->Owner().ActiveSelf());
}

TEST_F(BtnReChargeTest, TheTopLevelShowsTheMaxCaptionAndRefuses) {
    Play(3);
    WaitOutCoolDown();
    Gage().set_energy(40);
    Button().OnBtnRecharge(2);
    ASSERT_EQ(Button().rechargeLevelNow, 4);
    EXPECT_TRUE(Button().IsTopLevel());
    EXPECT_TRUE(Button().textLvMaxObj->ActiveSelf());
    EXPECT_FALSE(Button().textLvUpObj->ActiveSelf());
    EXPECT_EQ(Button().textLvUpCost->GetText(), "");
    // Without this second wait the click below would be refused for the cool-down and prove
    // nothing about the top level.
    WaitOutCoolDown();
    Gage().set_energy(50);
    Button().OnBtnRecharge(2);
    EXPECT_EQ(Button().rechargeLevelNow, 4);
    EXPECT_EQ(Gage().energy(), 50);
    EXPECT_EQ(sink.Count("sound Common_button_cannot"), 1);
}

TEST_F(BtnReChargeTest, ARetryGoesBackToTheSavedLevel) {
    Play(2);
    WaitOutCoolDown();
    // The raise leaves 30 - 10 = 20, so the 10 expected after the retry is a fresh amount, not the
    // remainder.
    Gage().set_energy(30);
    Button().OnBtnRecharge(2);
    ASSERT_EQ(Button().rechargeLevelNow, 3);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().Retry();
    EXPECT_EQ(Button().rechargeLevelNow, 2);
    EXPECT_EQ(Gage().max, 30);
    EXPECT_EQ(Gage().energy(), 10);
    EXPECT_TRUE(Button().isCoolTime);
}

}  // namespace
}  // namespace battletest
