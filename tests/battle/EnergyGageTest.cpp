/*
 * Runs battles at a chosen recharge level and checks how the energy gauge starts, refills, holds
 * its limits and is filled on a continue. The level goes into the player data before the battle
 * starts, since the cap and the charge time follow from it. The tests then step frames or write
 * energy directly, and read back the value, the cap, the two texts and the reported events.
 */
#include "battle/EnergyGage.h"

#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "engine/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class EnergyGageTest : public BattleTest {
  protected:
    EnergyGage& Gage() const { return *Manager().scEnergyGage; }

    void PlayAtRechargeLevel(int level) {
        Json player = DefaultPlayer();
        player["rechargeLev"] = level;
        StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
        StopWaves();
    }
};

struct StartCase {
    int rechargeLevel;
    int cap;
    int start;
};

class EnergyGageStartTest : public EnergyGageTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EnergyGageStartTest, ABattleStartsWithTheSmallerOfTheCapAndTen) {
    const StartCase& c = GetParam();
    Json player = DefaultPlayer();
    player["rechargeLev"] = c.rechargeLevel;
    StartBattle(kQuietStage, eDungeonType::NORMAL, player);
    EXPECT_EQ(Gage().max, c.cap);
    EXPECT_EQ(Gage().energy(), c.start);
    EXPECT_EQ(Gage().textEnergyNow->GetText(), std::to_string(c.start));
    EXPECT_EQ(Gage().textEnergyMax->GetText(), std::to_string(c.cap));
}

// At level 1 the cap of 8 is below ten, so the battle starts full; at level 2 the smaller of 30
// and 10 is 10.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyGageStartTest,
                         ::testing::Values(StartCase{1, 8, 8}, StartCase{2, 30, 10}, StartCase{4, 50, 10}));

TEST_F(EnergyGageTest, RefillsOnePointPerChargeTimeOnlyInPlay) {
    Json player = DefaultPlayer();
    player["rechargeLev"] = 2;
    StartBattle(kQuietStage, eDungeonType::NORMAL, player);
    // The start banner is not play: nothing is gathered yet.
    Step(20);
    EXPECT_EQ(Gage().energy(), 10);
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    const int frames = StepUntil([this] { return Gage().energy() == 11; }, 60);
    EXPECT_NEAR(frames, FramesFor(0.5f) - 1, 1);
    Manager().SetBattleState(eBattleState::PAUSE);
    // At half a second a point, sixty frames would add several points if the pause did not hold
    // the refill.
    Step(60);
    EXPECT_EQ(Gage().energy(), 11);
}

TEST_F(EnergyGageTest, TimeAtTheCapIsNotBanked) {
    PlayAtRechargeLevel(1);
    ASSERT_EQ(Gage().energy(), 8);
    // Five charge times pass at the cap; had they been saved up, the point spent below would come
    // back at once.
    Step(FramesFor(5.0f));
    EXPECT_EQ(Gage().energy(), 8);
    EXPECT_EQ(Gage().deltaChargeTime, 0.0f);
    Gage().set_energy(7);
    // A whole charge time (1 s at level 1) for the next point.
    const int frames = StepUntil([this] { return Gage().energy() == 8; }, 60);
    EXPECT_NEAR(frames, FramesFor(1.0f), 1);
}

TEST_F(EnergyGageTest, WritesAreHeldWithinZeroAndTheCap) {
    PlayAtRechargeLevel(2);
    Gage().set_energy(500);
    EXPECT_EQ(Gage().energy(), 30);
    Gage().set_energy(-3);
    EXPECT_EQ(Gage().energy(), 0);
    // The event carries the clamped value and the cap, not the -3 that was written.
    EXPECT_EQ(sink.Matching("energy").back().text, "energy 0 30");
}

TEST_F(EnergyGageTest, AContinueFillsTheGaugeToTheCapOfTheLevelReached) {
    PlayAtRechargeLevel(2);
    Gage().set_energy(30);
    Step(FramesFor(8.1f));
    Manager().scBtnReCharge->OnBtnRecharge(2);
    ASSERT_EQ(Manager().scBtnReCharge->rechargeLevelNow, 3);
    // Leaves the gauge nearly empty, so that 40, the cap of level 3, can only come from the
    // continue.
    Gage().set_energy(2);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().SetBattleState(eBattleState::CONTINUE);
    EXPECT_EQ(Gage().energy(), 40);
    EXPECT_EQ(Manager().scBtnReCharge->rechargeLevelNow, 3);
}

}  // namespace
}  // namespace battletest
