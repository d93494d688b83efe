// A continue after a loss: the units in play come back to the fight, a unit already dying still dies,
// and the health bars the loss hid come back.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleManager.h"
#include "battle/HpBarUnit.h"
#include "battle/Unit.h"
#include "engine/physics/BoxCollider2D.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class BattleContinueTest : public BattleTest {
  protected:
    void Lose() {
        Manager().SetBattleState(eBattleState::LOSE);
        Step();
    }
    void Continue() {
        Manager().SetBattleState(eBattleState::CONTINUE);
        ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
    }
    int Exactly(const std::string& text) const {
        int n = 0;
        for (const Event& event : sink.Matching(text)) n += event.text == text ? 1 : 0;
        return n;
    }
    // The bars in use that follow `unit`.
    int BarsOn(const Unit& unit) const {
        int bars = 0;
        for (const HpBarUnit* bar : Manager().listHpBarUnitPool)
            if (!bar->isUseAble && bar->scUnit.Get() == &unit) ++bars;
        return bars;
    }
};

TEST_F(BattleContinueTest, AnAllyInItsLosePoseFightsAgainAfterAContinue) {
    StartPlaying(kQuietStage);
    StopWaves();
    Unit& ally = Summon(eUnitName::PEASANT);
    PlaceAt(ally, 4.0f);
    ally.Damage(10);
    Step(10);
    ASSERT_EQ(ally.unitState, eUnitState::WALK);
    ASSERT_EQ(BarsOn(ally), 1);
    Lose();
    EXPECT_EQ(ally.unitState, eUnitState::LOSE);
    EXPECT_FALSE(ally.coll2D->Enabled());
    EXPECT_EQ(BarsOn(ally), 0);
    const float stoodAt = ally.Position().x;
    Step(10);
    EXPECT_FLOAT_EQ(ally.Position().x, stoodAt);

    Continue();
    EXPECT_NE(ally.unitState, eUnitState::LOSE);
    EXPECT_TRUE(ally.coll2D->Enabled());
    // The hit it took before the loss still shows.
    EXPECT_EQ(BarsOn(ally), 1);
    Step(10);
    EXPECT_EQ(ally.unitState, eUnitState::WALK);
    EXPECT_GT(ally.Position().x, stoodAt + 0.1f);
    EXPECT_EQ(ally.iHp, ally.hpMax - 10);
}

TEST_F(BattleContinueTest, AUnitNeverHitShowsNoBarAfterAContinue) {
    StartPlaying(kQuietStage);
    StopWaves();
    Unit& ally = Summon(eUnitName::PEASANT);
    Lose();
    Continue();
    EXPECT_EQ(BarsOn(ally), 0);
}

struct DyingCase {
    const char* name;
    bool ally;
};

class BattleContinueDyingTest : public BattleContinueTest, public ::testing::WithParamInterface<DyingCase> {};

// A unit whose death clip is playing when the battle is lost finishes dying through the continue and
// leaves play once; it is not woken with no hit points.
TEST_P(BattleContinueDyingTest, AUnitDyingAtTheLossStillDiesAfterAContinue) {
    StartPlaying(kQuietStage);
    StopWaves();
    Unit& unit = GetParam().ally ? Summon(eUnitName::PEASANT) : SpawnFoe(eUnitName::SKELETONPAWN);
    const int id = unit.spawnId;
    unit.Damage(unit.iHp);
    ASSERT_EQ(unit.unitState, eUnitState::DIE);
    Manager().SetBattleState(eBattleState::LOSE);
    Continue();
    EXPECT_EQ(unit.unitState, eUnitState::DIE);
    EXPECT_EQ(unit.iHp, 0);
    StepUntil([&] { return unit.isUseAble; }, 90);
    EXPECT_TRUE(unit.isUseAble);
    EXPECT_EQ(UnitById(id), nullptr);
    EXPECT_EQ(Exactly("remove " + std::to_string(id)), 1);
    EXPECT_EQ(Exactly("death " + std::to_string(id)), 1);
    EXPECT_EQ(Exactly("unitState " + std::to_string(id) + " IDLE"), 0);
}

INSTANTIATE_TEST_SUITE_P(Teams, BattleContinueDyingTest,
                         ::testing::Values(DyingCase{"ally", true}, DyingCase{"enemy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battletest
