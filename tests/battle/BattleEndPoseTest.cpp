// The poses that end a battle stay until the next play: the boss that the felling blow calls does not
// push the victors, and a retry's new tower stands idle under the start banner.
#include <gtest/gtest.h>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/anim/Animator.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class BattleEndPoseTest : public BattleTest {};

TEST_F(BattleEndPoseTest, TheBossCalledByTheFellingBlowLeavesTheVictorsStanding) {
    StartPlaying(kTowerStage);
    Unit& ally = Summon(eUnitName::GUARD);
    PlaceAt(ally, 8.0f);
    Base& fortress = *Manager().scBaseEnemy;
    ASSERT_FALSE(Manager().isBossSpawn);
    const int bosses = sink.Count("boss");
    fortress.Damage(fortress.hp());
    ASSERT_EQ(Manager().battleState, eBattleState::WIN);
    // The blow passed the boss's threshold, so the boss still comes, into a battle already won.
    EXPECT_EQ(sink.Count("boss"), bosses + 1);
    EXPECT_FALSE(ally.isSkillActKnockBack);
    EXPECT_EQ(ally.unitState, eUnitState::VICTORY);
    const float stoodAt = ally.Position().x;
    Step(30);
    EXPECT_FLOAT_EQ(ally.Position().x, stoodAt);
    EXPECT_EQ(ally.animator->CurrentState(), 5);
}

TEST_F(BattleEndPoseTest, TheBossCalledInPlayStillPushesTheAllies) {
    StartPlaying(kTowerStage);
    Unit& ally = Summon(eUnitName::GUARD);
    PlaceAt(ally, 8.0f);
    Manager().SpawnBoss(0);
    EXPECT_TRUE(ally.isSkillActKnockBack);
    StepUntil([&] { return !ally.isSkillActKnockBack; }, FramesFor(2.0f));
    // Pushed 7 back, arriving within a frame's slide (6 a second).
    EXPECT_GE(8.0f - ally.Position().x, 7.0f);
    EXPECT_LT(8.0f - ally.Position().x, 7.0f + 0.25f);
}

TEST_F(BattleEndPoseTest, ARetriedTowerStandsIdleThroughTheStartBanner) {
    StartPlaying(kTowerStage);
    Unit* tower = Manager().listSpawnUnitEnemy.front();
    ASSERT_EQ(tower->unitName, eUnitName::COBRATOWER);
    Manager().SetBattleState(eBattleState::LOSE);
    Step(5);
    ASSERT_EQ(tower->animator->CurrentState(), 5);
    Manager().Retry();
    ASSERT_EQ(Manager().battleState, eBattleState::START);
    ASSERT_EQ(Manager().GetSpawnUnitTotalCountEnemy(), 1);
    Unit& again = *Manager().listSpawnUnitEnemy.front();
    Step(5);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    EXPECT_EQ(again.unitState, eUnitState::IDLE);
    EXPECT_EQ(again.animator->CurrentState(), 0);
}

}  // namespace
}  // namespace battletest
