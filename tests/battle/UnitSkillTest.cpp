// The timed effects of unit skills (poison, stun, knock-back, power-up, slow, haste, heal) and the
// on-attack chance roll.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "shell/ui/StaticUtils.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// Applies effects directly through the manager on a field without waves. Each timed effect is
// followed by its flag on the unit, which is set on application and cleared when the time is up.
class UnitSkillTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        StartPlaying(kQuietStage);
        StopWaves();
    }

    // An enemy that neither walks nor hurts anyone, far from everything.
    Unit& Dummy(float x = 8.0f) {
        // Zero speed and zero attack are set before the spawn, so a change of place or of hit
        // points in a test comes from the effect under test.
        BattleUnitData data = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
        data.atk = 0;
        data.walkSpeed = 0.0f;
        Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, data);
        PlaceAt(foe, x);
        return foe;
    }

    int Damages(const Unit& unit) const { return sink.Count("damage unit:" + std::to_string(unit.spawnId)); }
};

// The roll has 101 equally likely outcomes and fires on one more of them than the chance says: a
// chance of 0 still hits 1 in 101, and 100 hits all of them. Stun is used because it answers true
// when it fires. Power-up and haste answer false even then.
TEST_F(UnitSkillTest, ChanceOneHundredAlwaysFiresAndZeroStillFiresAboutOnceInOneHundredAndOne) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.unitSkill = eUnitSkill::STUN;
    ally.skPersent = 100.0f;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(Manager().IsUnitSkillApplyCheck(ally));
    ally.skPersent = 0.0f;
    int fired = 0;
    // 4040 rolls at 1 in 101 give 40 on average with a spread of about 6, so the limits of 15 and
    // 70 are roughly four spreads away or more.
    const int rolls = 101 * 40;
    for (int i = 0; i < rolls; ++i) fired += Manager().IsUnitSkillApplyCheck(ally) ? 1 : 0;
    // About 40 expected; the run's one random source makes the count the same on every run.
    EXPECT_GT(fired, 15);
    EXPECT_LT(fired, 70);
    ally.unitSkill = eUnitSkill::NONE;
    ally.skPersent = 100.0f;
    const std::uint64_t draws = engine::Random::Instance().DrawCount();
    EXPECT_FALSE(Manager().IsUnitSkillApplyCheck(ally));
    // No skill, no draw: a unit without a skill does not move the battle's random sequence on.
    EXPECT_EQ(engine::Random::Instance().DrawCount(), draws);
}

// True tells the caller that there is an effect to put on the unit struck. These two are applied
// to the attacker inside the check, so the answer is false although the roll succeeded, and the
// flags on the attacker are the proof.
TEST_F(UnitSkillTest, PowerUpAndHasteFireOnTheAttackerAndAnswerFalse) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.skPersent = 100.0f;
    ally.skDuration = 3.0f;
    ally.skTemp = 50.0f;
    ally.unitSkill = eUnitSkill::POWERUP;
    EXPECT_FALSE(Manager().IsUnitSkillApplyCheck(ally));
    EXPECT_TRUE(ally.isSkillActPowerUp);
    // The power-up is still running, and the haste joins it without replacing it.
    ally.unitSkill = eUnitSkill::HASTE;
    EXPECT_FALSE(Manager().IsUnitSkillApplyCheck(ally));
    EXPECT_TRUE(ally.isSkillActHast);
    EXPECT_EQ(sink.Count("sound Buff_powerup"), 1);
    EXPECT_EQ(sink.Count("sound Buff_haste"), 1);
}

// A tick falls on each whole second strictly before the end. 3.0 s ticks at 1 and 2 but not at 3,
// 2.5 s also ticks at 1 and 2, and 1.0 s ends before its first tick.
struct PoisonCase {
    const char* name;
    float duration;
    int ticks;
};

class PoisonTest : public UnitSkillTest, public ::testing::WithParamInterface<PoisonCase> {};

TEST_P(PoisonTest, TicksAtEveryWholeSecondBeforeItsDuration) {
    const PoisonCase& c = GetParam();
    Unit& foe = Dummy();
    // Far more hit points than five seconds of poison can take, so the foe does not die and cut
    // the count short. The maximum goes up with the current value.
    foe.hpMax = foe.iHp = 1000;
    Manager().UnitSkillApply(foe, eUnitSkill::POISON, c.duration, 10.9f);
    EXPECT_TRUE(foe.isSkillActPoison);
    EXPECT_EQ(foe.nowColor, StaticUtils::colorUnitPoison);
    // Two seconds beyond the end, so that a tick too many would be caught.
    Step(FramesFor(c.duration + 2.0f));
    // The value is truncated to 10 per tick.
    EXPECT_EQ(foe.iHp, 1000 - 10 * c.ticks);
    // Counts the hits as well as the total, so that one larger hit could not pass for several
    // ticks.
    EXPECT_EQ(Damages(foe), c.ticks);
    EXPECT_FALSE(foe.isSkillActPoison);
    // The mark over the unit is given up together with the flag, and the colour returns to plain
    // white.
    EXPECT_EQ(foe.effectUnitBuffPoison, nullptr);
    EXPECT_EQ(foe.nowColor, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PoisonTest,
                         ::testing::Values(PoisonCase{"three", 3.0f, 2}, PoisonCase{"twoAndAHalf", 2.5f, 2},
                                           PoisonCase{"one", 1.0f, 0}, PoisonCase{"half", 0.5f, 0},
                                           PoisonCase{"five", 5.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitSkillTest, PoisonAppliedAgainStartsItsCountAfresh) {
    Unit& foe = Dummy();
    foe.hpMax = foe.iHp = 1000;
    Manager().UnitSkillApply(foe, eUnitSkill::POISON, 3.0f, 10.0f);
    Step(FramesFor(2.5f));
    // Ticks at 1 and 2 s have taken 20.
    ASSERT_EQ(foe.iHp, 980);
    Manager().UnitSkillApply(foe, eUnitSkill::POISON, 3.0f, 10.0f);
    // After 0.9 s nothing has happened yet. If the old count had gone on, its next whole second
    // would have come 0.5 s after the new application.
    Step(FramesFor(0.9f));
    EXPECT_EQ(foe.iHp, 980);
    Step(FramesFor(0.2f));
    EXPECT_EQ(foe.iHp, 970);
    // The second poison ticks at 1 and 2 s of its own time, so four ticks of 10 in all leave 960.
    Step(FramesFor(5.0f));
    EXPECT_EQ(foe.iHp, 960);
}

TEST_F(UnitSkillTest, StunFreezesTheUnitUntilItEnds) {
    Unit& ally = Summon(eUnitName::PEASANT);
    // One frame is needed for the unit to start walking, so that the stun has a movement to stop.
    Step();
    ASSERT_EQ(ally.unitState, eUnitState::WALK);
    Manager().UnitSkillApply(ally, eUnitSkill::STUN, 1.0f, 0.0f);
    EXPECT_EQ(ally.unitState, eUnitState::STUN);
    // State 3 is the animation the unit plays while stunned. The knock-back test below relies on
    // the same number.
    EXPECT_EQ(ally.animator->CurrentState(), 3);
    const float x = ally.Position().x;
    const int frames = StepUntil([&] { return !ally.isSkillActStun; }, 90);
    // One second is about 27 frames of 1.1 / 30 s. The frame of the application counts, hence one
    // less, with one frame of slack for rounding.
    EXPECT_NEAR(frames, FramesFor(1.0f) - 1, 1);
    EXPECT_FLOAT_EQ(ally.Position().x, x);
    // The end of the stun leaves the unit idle, and its own routine gets it walking again within
    // two frames.
    EXPECT_EQ(ally.unitState, eUnitState::IDLE);
    EXPECT_GE(sink.Count("effect Stun"), 1);
    Step(2);
    EXPECT_GT(ally.Position().x, x);
}

// Stun and knock-back keep separate flags and end separately, while unitState can show just one of
// them. Whichever ends first must not put the unit to idle while the other still holds.
TEST_F(UnitSkillTest, AStunnedUnitKnockedBackStaysStunnedOnArrival) {
    Unit& foe = Dummy();
    Manager().UnitSkillApply(foe, eUnitSkill::STUN, 2.0f, 0.0f);
    // A knock-back takes no duration. Its value is the distance to travel.
    Manager().UnitSkillApply(foe, eUnitSkill::KNOCKBACK, 0.0f, 1.0f);
    // The push moves the unit but leaves it in the stun animation.
    EXPECT_EQ(foe.animator->CurrentState(), 3);
    StepUntil([&] { return !foe.isSkillActKnockBack; }, 60);
    EXPECT_TRUE(foe.isSkillActStun);
    // On arrival the stun has time left, so the unit must not become idle yet. That happens when
    // the stun itself runs out.
    EXPECT_NE(foe.unitState, eUnitState::IDLE);
    StepUntil([&] { return !foe.isSkillActStun; }, 90);
    EXPECT_EQ(foe.unitState, eUnitState::IDLE);
}

TEST_F(UnitSkillTest, WhenTheStunEndsFirstTheUnitStaysInKnockBackUntilItArrives) {
    Unit& foe = Dummy();
    Manager().UnitSkillApply(foe, eUnitSkill::STUN, 0.2f, 0.0f);
    // A stun of 0.2 s against a push of 3 units makes the stun end first, the reverse of the test
    // above.
    Manager().UnitSkillApply(foe, eUnitSkill::KNOCKBACK, 0.0f, 3.0f);
    StepUntil([&] { return !foe.isSkillActStun; }, 60);
    EXPECT_TRUE(foe.isSkillActKnockBack);
    EXPECT_EQ(foe.unitState, eUnitState::KNOCKBACK);
    StepUntil([&] { return !foe.isSkillActKnockBack; }, 60);
    EXPECT_EQ(foe.unitState, eUnitState::IDLE);
    // An ordinary push deals no damage.
    EXPECT_EQ(Damages(foe), 0);
}

// 15 raised by 50 percent is 22.5, which becomes 23 and is not cut to 22. The attack changes at
// once on both ends, while the size takes its time in both directions.
TEST_F(UnitSkillTest, PowerUpOfFiftyPercentOnFifteenGivesTwentyThreeThenFifteenAtOnce) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.atk = 15;
    const engine::Vec3 base = ally.scaleBase;
    Manager().UnitSkillApply(ally, eUnitSkill::POWERUP, 1.0f, 50.0f);
    EXPECT_EQ(ally.GetAtk(), 23);
    Step(FramesFor(0.5f));
    EXPECT_GT(ally.tr->LocalScale().x, base.x);
    // Halfway through, the unit is visibly larger but still short of 1.2 times its base size.
    EXPECT_LT(ally.tr->LocalScale().x, 1.2f * base.x);
    StepUntil([&] { return !ally.isSkillActPowerUp; }, 60);
    EXPECT_EQ(ally.GetAtk(), 15);
    // The size eases back over the following frames.
    const float grown = ally.tr->LocalScale().x;
    // Shows that the size did not jump back in the frame the attack did.
    EXPECT_GT(grown, base.x + 0.01f);
    Step(FramesFor(6.0f));
    EXPECT_NEAR(ally.tr->LocalScale().x, base.x, 1e-4f);
    EXPECT_FALSE(ally.ien_UnitScaleBase.IsRunning());
}

// The two figures are percentages, and expected follows from the second alone: 15 * 1.2 = 18, 1 -
// 0.2 = 0.8, 1 + 0.2 = 1.2. The case that repeats 50 expects 23 again, because the gains are not
// added up to 30.
struct ReapplyCase {
    const char* name;
    eUnitSkill skill;
    float first;
    float second;
    // Attack after a power-up, walk speed after a slow or a haste (base attack 15, walk speed 1).
    float expected;
};

class ReapplyTest : public UnitSkillTest, public ::testing::WithParamInterface<ReapplyCase> {};

// The first application would end at 1.0 s. The second comes at 0.8 s and lasts until 1.8 s, so
// the value is checked at 1.4 s, where it must hold, and at 2.0 s, where it must be gone.
TEST_P(ReapplyTest, TheNewerFiguresReplaceTheOlderAndTheDurationStartsAgain) {
    const ReapplyCase& c = GetParam();
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.atk = 15;
    ASSERT_FLOAT_EQ(ally.walkSpeed, 1.0f);
    Manager().UnitSkillApply(ally, c.skill, 1.0f, c.first);
    Step(FramesFor(0.8f));
    Manager().UnitSkillApply(ally, c.skill, 1.0f, c.second);
    // A function and not a stored value, because it is read again after each stretch of frames.
    const auto now = [&] {
        return c.skill == eUnitSkill::POWERUP ? static_cast<float>(ally.GetAtk()) : ally.walkSpeedNow;
    };
    EXPECT_FLOAT_EQ(now(), c.expected);
    // Past the first application's end, the second still holds.
    Step(FramesFor(0.6f));
    EXPECT_FLOAT_EQ(now(), c.expected);
    Step(FramesFor(0.6f));
    EXPECT_FLOAT_EQ(now(), c.skill == eUnitSkill::POWERUP ? 15.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReapplyTest,
                         ::testing::Values(ReapplyCase{"powerUp", eUnitSkill::POWERUP, 50.0f, 20.0f, 18.0f},
                                           ReapplyCase{"powerUpAgain", eUnitSkill::POWERUP, 50.0f, 50.0f,
                                                       23.0f},
                                           ReapplyCase{"slow", eUnitSkill::SLOW, 50.0f, 20.0f, 0.8f},
                                           ReapplyCase{"haste", eUnitSkill::HASTE, 50.0f, 20.0f, 1.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    float duration;
    // A second power-up this many seconds after the first one, none when negative.
    float againAt;
};

class PowerUpScaleTest : public UnitSkillTest, public ::testing::WithParamInterface<ScaleCase> {};

// Growing and shrinking are two separate routines on the unit, and each has to stop the other when
// it starts. The cases start one while the other is still under way.
TEST_P(PowerUpScaleTest, TheSizeSettlesBackWhateverTheOrderOfGrowingAndShrinking) {
    const ScaleCase& c = GetParam();
    Unit& ally = Summon(eUnitName::PEASANT);
    const engine::Vec3 base = ally.scaleBase;
    Manager().UnitSkillApply(ally, eUnitSkill::POWERUP, c.duration, 50.0f);
    if (c.againAt >= 0.0f) {
        Step(FramesFor(c.againAt));
        Manager().UnitSkillApply(ally, eUnitSkill::POWERUP, c.duration, 50.0f);
    }
    // Counted from the last application, this leaves 8 s for the shrinking after the power-up has
    // ended.
    Step(FramesFor(c.duration + 8.0f));
    EXPECT_FALSE(ally.isSkillActPowerUp);
    EXPECT_FALSE(ally.ien_UnitScalePowerUp.IsRunning());
    EXPECT_FALSE(ally.ien_UnitScaleBase.IsRunning());
    // Compared exactly and not within a tolerance: the last step has to set the base size itself,
    // or repeated power-ups would let the size drift.
    EXPECT_EQ(ally.tr->LocalScale(), base);
}

// A power-up shorter than the growth ends while the unit is still growing; one applied again while the
// unit shrinks grows it once more. Growing and shrinking at once would hold the unit between the two.
INSTANTIATE_TEST_SUITE_P(Cases, PowerUpScaleTest,
                         ::testing::Values(ScaleCase{"endsWhileGrowing", 0.1f, -1.0f},
                                           ScaleCase{"againWhileShrinking", 0.5f, 0.7f},
                                           ScaleCase{"againWhileGrowing", 2.0f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The percentages are summed before they are applied to the speed: 1 - 0.5 + 0.5 = 1.0, where
// multiplying would give 0.75. The animation speed follows the same factor. When the slow ends
// first, the haste alone remains and gives 1.5.
TEST_F(UnitSkillTest, SlowAndHasteAddUpAndEachEndsOnItsOwn) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ASSERT_FLOAT_EQ(ally.walkSpeed, 1.0f);
    Manager().UnitSkillApply(ally, eUnitSkill::SLOW, 1.0f, 50.0f);
    EXPECT_FLOAT_EQ(ally.walkSpeedNow, 0.5f);
    EXPECT_FLOAT_EQ(ally.animator->Speed(), 0.5f);
    EXPECT_EQ(ally.nowColor, StaticUtils::colorUnitSlow);
    Manager().UnitSkillApply(ally, eUnitSkill::HASTE, 3.0f, 50.0f);
    EXPECT_FLOAT_EQ(ally.walkSpeedNow, 1.0f);
    EXPECT_FLOAT_EQ(ally.animator->Speed(), 1.0f);
    StepUntil([&] { return !ally.isSkillActSlow; }, 60);
    EXPECT_FLOAT_EQ(ally.walkSpeedNow, 1.5f);
    EXPECT_FLOAT_EQ(ally.animator->Speed(), 1.5f);
    // Each effect has its own mark, so the end of the slow must not take the haste's mark with it.
    EXPECT_EQ(ally.effectUnitBuffSlow, nullptr);
    EXPECT_NE(ally.effectUnitBuffHast, nullptr);
    StepUntil([&] { return !ally.isSkillActHast; }, 90);
    EXPECT_FLOAT_EQ(ally.walkSpeedNow, 1.0f);
    EXPECT_EQ(ally.effectUnitBuffHast, nullptr);
}

// 1 - 1.5 would be -0.5 and make the unit walk backwards, so the factor stops at 0 for both the
// walk and the animation.
TEST_F(UnitSkillTest, ASlowBeyondAllSpeedStopsTheUnitRatherThanTurningIt) {
    Unit& ally = Summon(eUnitName::PEASANT);
    Manager().UnitSkillApply(ally, eUnitSkill::SLOW, 2.0f, 150.0f);
    EXPECT_FLOAT_EQ(ally.walkSpeedNow, 0.0f);
    EXPECT_FLOAT_EQ(ally.animator->Speed(), 0.0f);
}

// Both effects colour the unit and both are running. The poison's colour wins when it comes
// second.
TEST_F(UnitSkillTest, PoisonShowsOverSlow) {
    Unit& foe = Dummy();
    Manager().UnitSkillApply(foe, eUnitSkill::SLOW, 5.0f, 20.0f);
    Manager().UnitSkillApply(foe, eUnitSkill::POISON, 5.0f, 1.0f);
    EXPECT_EQ(foe.nowColor, StaticUtils::colorUnitPoison);
}

TEST_F(UnitSkillTest, TowersTakeNoEffectAtAll) {
    Unit& tower = Dummy();
    // An ordinary foe is turned into a tower by its type alone, so the type is what makes the
    // effects bounce off.
    tower.unitType = eUnitType::TOWER;
    const float x = tower.Position().x;
    BattleManager& manager = Manager();
    for (eUnitSkill skill : {eUnitSkill::POISON, eUnitSkill::STUN, eUnitSkill::KNOCKBACK, eUnitSkill::POWERUP,
                             eUnitSkill::SLOW, eUnitSkill::HASTE})
        manager.UnitSkillApply(tower, skill, 3.0f, 50.0f);
    EXPECT_FALSE(tower.isSkillActPoison);
    EXPECT_FALSE(tower.isSkillActStun);
    EXPECT_FALSE(tower.isSkillActKnockBack);
    EXPECT_FALSE(tower.isSkillActPowerUp);
    EXPECT_FALSE(tower.isSkillActSlow);
    EXPECT_FALSE(tower.isSkillActHast);
    // One second longer than the effects would last. A poison that slipped through would have cost
    // hit points, and a knock-back would have moved the tower.
    Step(FramesFor(4.0f));
    EXPECT_EQ(tower.iHp, tower.hpMax);
    EXPECT_FLOAT_EQ(tower.Position().x, x);
}

// Dying has to undo four running effects in one go: flags, marks, speed and size. The size returns
// at once here instead of easing back as it does when a power-up runs out.
TEST_F(UnitSkillTest, DeathClearsEveryEffectAndReturnsItsMarks) {
    Unit& foe = Dummy();
    BattleManager& manager = Manager();
    manager.UnitSkillApply(foe, eUnitSkill::POISON, 5.0f, 1.0f);
    manager.UnitSkillApply(foe, eUnitSkill::SLOW, 5.0f, 30.0f);
    manager.UnitSkillApply(foe, eUnitSkill::HASTE, 5.0f, 30.0f);
    manager.UnitSkillApply(foe, eUnitSkill::POWERUP, 5.0f, 30.0f);
    ASSERT_NE(foe.effectUnitBuffPoison, nullptr);
    // Exactly the remaining hit points, so the unit dies from this one hit.
    foe.Damage(foe.iHp);
    EXPECT_FALSE(foe.isSkillActPoison || foe.isSkillActSlow || foe.isSkillActHast || foe.isSkillActPowerUp);
    EXPECT_EQ(foe.effectUnitBuffPoison, nullptr);
    EXPECT_EQ(foe.effectUnitBuffSlow, nullptr);
    EXPECT_EQ(foe.effectUnitBuffHast, nullptr);
    EXPECT_FLOAT_EQ(foe.walkSpeedNow, foe.walkSpeed);
    EXPECT_EQ(foe.tr->LocalScale().x, foe.scaleBase.x);
    // Effects on a dying unit are ignored.
    manager.UnitSkillApply(foe, eUnitSkill::SLOW, 5.0f, 30.0f);
    EXPECT_FALSE(foe.isSkillActSlow);
}

TEST_F(UnitSkillTest, NothingAppliesOutsidePlay) {
    Unit& foe = Dummy();
    // The state is written directly, without SetBattleState, so the test meets just the check
    // inside UnitSkillApply and none of what else a pause may bring.
    Manager().battleState = eBattleState::PAUSE;
    Manager().UnitSkillApply(foe, eUnitSkill::SLOW, 5.0f, 30.0f);
    Manager().UnitSkillApply(foe, eUnitSkill::HEAL, 0.0f, 30.0f);
    Manager().battleState = eBattleState::PLAY;
    // Checked after play has resumed: the effect was dropped, not kept for later.
    EXPECT_FALSE(foe.isSkillActSlow);
    EXPECT_EQ(sink.Count("heal"), 0);
}

// The heal of 20.9 counts as 20, so 50 becomes 70. The second heal would go far beyond the maximum
// and stops at 100.
TEST_F(UnitSkillTest, HealAddsTheTruncatedValueUpToTheMaximum) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.Damage(50);
    Manager().UnitSkillApply(ally, eUnitSkill::HEAL, 0.0f, 20.9f);
    EXPECT_EQ(ally.iHp, 70);
    Manager().UnitSkillApply(ally, eUnitSkill::HEAL, 0.0f, 500.0f);
    EXPECT_EQ(ally.iHp, 100);
}

}  // namespace
}  // namespace battletest
