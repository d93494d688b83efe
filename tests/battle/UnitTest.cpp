/*
 * Steps a running battle frame by frame and checks how single units walk, attack, take damage,
 * die, return to the pool and come back from it. A test spawns its units with Summon and SpawnFoe,
 * sets distances with PlaceAt, and lets time pass with Step or StepUntil. Results are read from
 * the units' public fields and from the text events gathered in sink. Unit events are looked up by
 * spawnId, because a pooled object keeps its address from one life to the next while its id
 * changes.
 */
#include "battle/Unit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/HpBarUnit.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class UnitTest : public BattleTest {
  protected:
    // A battle in PLAY whose waves never come, so each test sets its own field.
    void SetUp() override {
        BattleTest::SetUp();
        StartPlaying(kQuietStage);
        StopWaves();
    }

    // Steps until `unit` is in `state`; the frames stepped.
    int StepUntilState(const Unit& unit, eUnitState state, int maxFrames = 30 * 20) {
        // The default limit of 30 * 20 = 600 frames is 20 seconds at 1/30 s per frame. Callers
        // check the state themselves afterwards, since the wait may also end at the limit.
        return StepUntil([&] { return unit.unitState == state; }, maxFrames);
    }
};

TEST_F(UnitTest, StopsOnTheFrameItsCheckFindsAnEnemy) {
    Unit& ally = Summon(eUnitName::PEASANT);
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    PlaceAt(foe, ally.Position().x + 3.0f);
    ASSERT_EQ(ally.unitState, eUnitState::WALK);
    float before = ally.Position().x;
    eUnitState stateBefore = ally.unitState;
    // Position and state are saved before each step, so after the loop they describe the frame
    // just before the switch to ATTACK.
    for (int i = 0; i < 90 && ally.unitState != eUnitState::ATTACK; ++i) {
        before = ally.Position().x;
        stateBefore = ally.unitState;
        Step();
    }
    ASSERT_EQ(ally.unitState, eUnitState::ATTACK);
    EXPECT_EQ(stateBefore, eUnitState::WALK);
    // The frame whose check succeeded did not move the unit any further.
    EXPECT_FLOAT_EQ(ally.Position().x, before);
    // Check point 0.3 in front plus a range of 0.7 reach the enemy's box, 0.3 behind its centre.
    EXPECT_LE(foe.Position().x - ally.Position().x, 1.3f + 1e-4f);
    // The foe has the same range of 0.7, pointing left, so it has stopped to fight by this frame
    // too.
    EXPECT_EQ(foe.unitState, eUnitState::ATTACK);
}

TEST_F(UnitTest, AttacksTheEnemyBaseLikeAUnitAndHitsAtTheClipsFrame) {
    Unit& ally = Summon(eUnitName::PEASANT);
    PlaceAt(ally, 10.5f);
    StepUntilState(ally, eUnitState::ATTACK);
    ASSERT_EQ(ally.unitState, eUnitState::ATTACK);
    // The count is taken once the unit is already in ATTACK, so the wait below needs a new event:
    // damage comes from the clip's hit frame, not from entering the state.
    const int hits = sink.Count("damage BASEENEMY");
    StepUntil([&] { return sink.Count("damage BASEENEMY") > hits; }, 60);
    // The event gives the damage dealt and the hit points left: 1000 - 10 = 990, so this is also
    // the first hit on the base.
    EXPECT_EQ(sink.Matching("damage BASEENEMY").back().text, "damage BASEENEMY 10 990");
    EXPECT_EQ(Manager().scBaseEnemy->hp(), 990);
}

TEST_F(UnitTest, FinishesTheSwingWhenItsTargetDiesThenWalksOn) {
    Unit& ally = Summon(eUnitName::PEASANT);
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    // A gap of 1.2 is inside the reach of 1.3, so a single step is enough to start the attack.
    PlaceAt(foe, ally.Position().x + 1.2f);
    Step();
    ASSERT_EQ(ally.unitState, eUnitState::ATTACK);
    // Eight frames are 8 * 1.1 / 30 = 0.29 s, about 0.27 of the 1.1 s clip, which leaves most of
    // the swing to play after the target dies.
    Step(8);
    ASSERT_LT(ally.animator->NormalizedTime(), 0.5f);
    foe.Damage(foe.iHp);
    ASSERT_EQ(foe.unitState, eUnitState::DIE);
    // Still swinging until the attack clip has played once.
    float lastInAttack = 0.0f;
    for (int i = 0; i < 60 && ally.unitState == eUnitState::ATTACK; ++i) {
        // Read before the step, so the last value kept belongs to the attack clip and not to the
        // one after it. A frame advances the clip by about 0.033, so the last reading before 1.0
        // lies above 0.95.
        lastInAttack = ally.animator->NormalizedTime();
        Step();
    }
    EXPECT_GE(lastInAttack, 0.95f);
    // The unit passes through IDLE for one frame before it walks again.
    EXPECT_EQ(ally.unitState, eUnitState::IDLE);
    Step();
    EXPECT_EQ(ally.unitState, eUnitState::WALK);
}

TEST_F(UnitTest, OneAttackPerPlayOfTheClip) {
    Unit& ally = Summon(eUnitName::PEASANT);
    BattleUnitData sturdy = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
    // Enough hit points to outlast ten swings, and no attack power, so neither side dies and cuts
    // the count short.
    sturdy.hpMax = 100000;
    sturdy.atk = 0;
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, sturdy);
    PlaceAt(foe, ally.Position().x + 1.2f);
    const int id = foe.spawnId;
    const std::string hit = "damage unit:" + std::to_string(id);
    // PEASANT's attack clip is 1.1 s long: about 11 s of play is ten swings.
    Step(FramesFor(11.0f) + 1);
    // The exact count catches both a clip that hits twice and a swing that misses its hit.
    EXPECT_EQ(sink.Count(hit), 10);
}

TEST_F(UnitTest, OnlyTheNearerOfTwoEnemiesInLineIsHit) {
    Unit& ally = Summon(eUnitName::PEASANT);
    BattleUnitData harmless = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
    harmless.atk = 0;
    // Standing still keeps the two foes at the distances set below for the whole test.
    harmless.walkSpeed = 0.0f;
    Unit& near = SpawnFoe(eUnitName::SKELETONPAWN, harmless);
    Unit& far = SpawnFoe(eUnitName::SKELETONPAWN, harmless);
    // Both 1.1 and 1.25 are within the reach of 1.3, so the farther foe is spared by the choice of
    // target and not by distance.
    PlaceAt(near, ally.Position().x + 1.1f);
    PlaceAt(far, ally.Position().x + 1.25f);
    Step(FramesFor(3.0f));
    EXPECT_GT(sink.Count("damage unit:" + std::to_string(near.spawnId)), 0);
    EXPECT_EQ(sink.Count("damage unit:" + std::to_string(far.spawnId)), 0);
    EXPECT_EQ(far.iHp, far.hpMax);
}

// One row of the hit point table: damage is applied first, then healing, to a unit that starts
// with 100. A zero means that the call is not made at all.
struct HpCase {
    const char* name;
    int damage;
    int heal;
    int expectHp;
    bool dies;
};

class UnitHpTest : public UnitTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(UnitHpTest, HitPointsStayWithinZeroAndMax) {
    const HpCase& c = GetParam();
    Unit& ally = Summon(eUnitName::PEASANT);
    ASSERT_EQ(ally.iHp, 100);
    if (c.damage) ally.Damage(c.damage);
    if (c.heal) ally.HpHeal(c.heal);
    EXPECT_EQ(ally.iHp, c.expectHp);
    EXPECT_EQ(ally.IsDying(), c.dies);
    // The collider goes off together with death and stays on as long as the unit lives, even after
    // a heal.
    EXPECT_EQ(ally.coll2D->Enabled(), !c.dies);
}

// "beyond" would reach 100 - 150 = -50 and is held at 0; "healBeyondMax" goes to 70, then would
// reach 570 and is held at 100. The names become part of the test names, so they must be unique
// and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, UnitHpTest,
                         ::testing::Values(HpCase{"exact", 100, 0, 0, true},
                                           HpCase{"beyond", 150, 0, 0, true},
                                           HpCase{"partial", 30, 0, 70, false},
                                           HpCase{"healBeyondMax", 30, 500, 100, false},
                                           HpCase{"healWhenFull", 0, 5, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTest, ASecondDeathIsImpossible) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.Damage(200);
    // The first blow of 200 already killed the unit with its 100 hit points; this one lands while
    // it is dying and must not report a second death.
    ally.Damage(200);
    EXPECT_EQ(sink.Count("death " + std::to_string(ally.spawnId)), 1);
}

TEST_F(UnitTest, NoDamageNorEffectOutsidePlay) {
    Unit& ally = Summon(eUnitName::PEASANT);
    for (eBattleState state : {eBattleState::PAUSE, eBattleState::WIN, eBattleState::LOSE}) {
        // The field is set directly because SetBattleState would also put the units into their end
        // poses; here only the check made by Damage matters.
        Manager().battleState = state;
        // Comparing the total number of events catches an event of any kind, not just damage.
        const std::size_t events = sink.events.size();
        ally.Damage(50);
        EXPECT_EQ(ally.iHp, 100) << EnumName(state);
        EXPECT_FALSE(ally.isShowUnitHpBar) << EnumName(state);
        EXPECT_EQ(sink.events.size(), events) << EnumName(state);
    }
}

TEST_F(UnitTest, FirstHitShowsItsHealthBarWhichFollowsTheHitPoints) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.Damage(25);
    HpBarUnit* bar = nullptr;
    // A bar with isUseAble false is taken from the pool. Only one unit has been hit, so at most
    // one bar can match.
    for (HpBarUnit* candidate : Manager().listHpBarUnitPool)
        if (!candidate->isUseAble) bar = candidate;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->scUnit.Get(), &ally);
    ally.Damage(25);
    // The fill is read after a frame has run: 100 - 25 - 25 = 50 hit points, half of the base
    // width.
    Step();
    EXPECT_NEAR(bar->sprFill->Size().x, bar->baseSizeWidth * 0.5f, 1e-4f);
    ally.Damage(50);
    Step();
    // The last 50 points kill the unit, and its bar is free for reuse a frame later.
    EXPECT_TRUE(bar->isUseAble);
}

TEST_F(UnitTest, HitFlashTintsRedForSixHundredthsOfASecond) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.Damage(1);
    EXPECT_TRUE(ally.isColorUnitHit);
    EXPECT_EQ(ally.nowColor, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // 0.06 s at 1.1 x 1/30 s per frame: the frame of the hit and one more.
    Step();
    EXPECT_FALSE(ally.isColorUnitHit);
    EXPECT_EQ(ally.nowColor, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(UnitTest, DeathClipEndsInThePoolAndTheObjectIsReused) {
    Unit& first = Summon(eUnitName::PEASANT);
    // Copied now, because the same object gets a new spawnId when it is summoned again.
    const int id = first.spawnId;
    first.Damage(1000);
    const int frames = StepUntil([&] { return first.isUseAble; }, 90);
    // The death clip is 1 s long.
    EXPECT_NEAR(frames, FramesFor(1.0f), 1);
    EXPECT_EQ(sink.Count("remove " + std::to_string(id)), 1);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 0);
    Unit& again = Summon(eUnitName::PEASANT);
    EXPECT_EQ(&again, &first);
    // The pool still holds one object, so the second summon reused it instead of adding another.
    EXPECT_EQ(Manager().dicUnitAlliancePool[eUnitName::PEASANT].size(), 1u);
    EXPECT_NE(again.spawnId, id);
}

TEST_F(UnitTest, BattleEndGivesPosesButADyingUnitFinishesDying) {
    Unit& ally = Summon(eUnitName::PEASANT);
    Unit& dying = Summon(eUnitName::GUARD);
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    // This must come before the win, since Damage has no effect once the battle has left PLAY.
    dying.Damage(1000);
    Manager().SetBattleState(eBattleState::WIN);
    EXPECT_EQ(ally.unitState, eUnitState::VICTORY);
    EXPECT_EQ(ally.animator->CurrentState(), 5);
    EXPECT_EQ(foe.unitState, eUnitState::LOSE);
    EXPECT_EQ(foe.animator->CurrentState(), 3);
    EXPECT_EQ(dying.unitState, eUnitState::DIE);
    // Frames go on after the battle has ended, so the death clip can still finish and return the
    // unit to the pool.
    StepUntil([&] { return dying.isUseAble; }, 90);
    EXPECT_TRUE(dying.isUseAble);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 1);
}

TEST_F(UnitTest, LossGivesTheEnemyTheVictoryPose) {
    Unit& ally = Summon(eUnitName::PEASANT);
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    Manager().SetBattleState(eBattleState::LOSE);
    EXPECT_EQ(ally.unitState, eUnitState::LOSE);
    EXPECT_EQ(foe.unitState, eUnitState::VICTORY);
    EXPECT_FALSE(ally.coll2D->Enabled());
}

TEST_F(UnitTest, StunAndKnockBackShowHurtExceptOnTowers) {
    Unit& soldier = SpawnFoe(eUnitName::SKELETONPAWN);
    Unit& tower = SpawnFoe(eUnitName::SKELETONPAWN);
    // Both foes are the same pawn, so the type is the only thing that can make their reactions
    // differ.
    tower.unitType = eUnitType::TOWER;
    ASSERT_EQ(tower.unitType, eUnitType::TOWER);
    for (eUnitState state : {eUnitState::STUN, eUnitState::KNOCKBACK}) {
        soldier.ChangeState(state);
        tower.ChangeState(state);
        EXPECT_EQ(soldier.animator->CurrentState(), 3) << EnumName(state);
        EXPECT_EQ(tower.animator->CurrentState(), 0) << EnumName(state);
    }
}

TEST_F(UnitTest, AnEnemyWalksLeftAtEverySpawnFromThePool) {
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    EXPECT_LT(foe.walkSpeed, 0.0f);
    EXPECT_LT(foe.atkRange, 0.0f);
    EXPECT_LT(foe.dmgRange, 0.0f);
    foe.Damage(1000);
    StepUntil([&] { return foe.isUseAble; }, 90);
    Unit& again = SpawnFoe(eUnitName::SKELETONPAWN);
    ASSERT_EQ(&again, &foe);
    // Speed and ranges are negative for an enemy. If a respawn flipped the sign left over from the
    // previous life, the value here would be +1 and the foe would walk right.
    EXPECT_FLOAT_EQ(again.walkSpeed, -1.0f);
    EXPECT_FLOAT_EQ(again.atkRange, -0.7f);
    const float x = again.Position().x;
    Step(10);
    EXPECT_LT(again.Position().x, x);
}

TEST_F(UnitTest, KnockBackSlidesTowardsItsOwnSideAtSixUnitsASecond) {
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    PlaceAt(foe, 8.0f);
    foe.SkillActKnockBack(3.0f, 0);
    EXPECT_EQ(foe.unitState, eUnitState::KNOCKBACK);
    const int frames = StepUntil([&] { return !foe.isSkillActKnockBack; }, 60);
    // Half a second of play: 3 units at 6 per second, the first frame included.
    EXPECT_NEAR(frames, FramesFor(0.5f) - 1, 1);
    // An enemy's own side is to the right: 8.0 + 3.0 = 11.0. The last frame may carry it slightly
    // past that.
    EXPECT_GE(foe.Position().x, 11.0f);
    EXPECT_EQ(foe.iHp, foe.hpMax);
}

TEST_F(UnitTest, AHandleKeepsItsUnitThroughOtherLossesAndLetsGoOnReturnOrDestroy) {
    Unit& ally = Summon(eUnitName::PEASANT);
    const UnitHandle handle(&ally);
    EXPECT_EQ(handle.Get(), &ally);
    // Another node gone between two reads: the unit is still the one in play.
    Manager().Owner().CreateChild("Passing").Destroy();
    EXPECT_EQ(handle.Get(), &ally);
    ally.Damage(1000);
    EXPECT_EQ(handle.Get(), &ally) << "a dying unit is still in its stay in play";
    StepUntil([&] { return ally.isUseAble; }, 90);
    EXPECT_EQ(handle.Get(), nullptr);
    Unit& again = Summon(eUnitName::PEASANT);
    ASSERT_EQ(&again, &ally);
    // The address matches the old unit, yet the handle stays empty: it is bound to one stay in
    // play, not to the object.
    EXPECT_EQ(handle.Get(), nullptr) << "the same object spawned again is someone else";
    const UnitHandle fresh(&again);
    EXPECT_EQ(fresh.Get(), &again);
    // Read again and again while nothing was lost, then its node destroyed: gone from that call on.
    EXPECT_EQ(fresh.Get(), &again);
    // From here on only the handle is read, no longer the references to the destroyed unit.
    again.Owner().Destroy();
    EXPECT_EQ(fresh.Get(), nullptr);
    EXPECT_EQ(fresh.Get(), nullptr);
}

TEST_F(UnitTest, AHealthBarStaysOverItsWalkingUnitThroughJumpsAndHits) {
    Unit& ally = Summon(eUnitName::PEASANT);
    ally.Damage(10);
    HpBarUnit* bar = nullptr;
    for (HpBarUnit* candidate : Manager().listHpBarUnitPool)
        if (!candidate->isUseAble) bar = candidate;
    ASSERT_NE(bar, nullptr);
    // The bar follows the unit's own node when no separate bar position is set.
    const engine::Node& anchor = ally.trHpBarPos ? *ally.trHpBarPos : *ally.tr;
    // The unit may walk after its bar's step in a frame: at most one frame's walk behind.
    const float frameWalk = std::fabs(ally.walkSpeed) * 1.1f / 30.0f + 1e-4f;
    // Repeated values check a frame without a new jump; the others jump both right and left.
    for (float x : {3.0f, 3.0f, 5.5f, 5.5f, 3.0f}) {
        SCOPED_TRACE(x);
        PlaceAt(ally, x);
        Step();
        EXPECT_NEAR(bar->tr->Position().x, anchor.Position().x, frameWalk);
        EXPECT_NEAR(bar->tr->Position().y, anchor.Position().y, 1e-4f);
    }
    for (int hp : {80, 80, 45}) {
        // Damage is the difference to the wanted value: from 90 these are 10, 0 and 35. The zero
        // hit must leave the fill at 0.8 of its width.
        ally.Damage(ally.iHp - hp);
        Step();
        EXPECT_NEAR(bar->sprFill->Size().x, bar->baseSizeWidth * static_cast<float>(hp) / 100.0f, 1e-4f)
            << hp;
    }
}

}  // namespace
}  // namespace battletest
