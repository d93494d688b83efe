// Projectile pools, flight, impact and return; the heal projectile.
#include <gtest/gtest.h>

#include <string>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/BattleTimer.h"
#include "battle/BtnSummon.h"
#include "battle/ProjectileHeal.h"
#include "battle/ProjectileNormal.h"
#include "battle/Unit.h"
#include "battle/UnitHealer.h"
#include "battle/UnitRanged.h"
#include "data/BonusAbilityTableData.h"
#include "data/TableDataManager.h"
#include "data/UnitTableData.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/AllocCounter.h"

namespace battletest {
namespace {

// Declared ahead because EnemyShotTest uses it before its definition near the end.
BonusAbilityTableData& AbilityRowFor(eBonusAbility ability);

// Starts a battle with its waves stopped, so that tests place their own units and fire by hand
// through ProjectileFire. The helpers give units fixed figures, an attack of 11 for the archer
// among them, which the expected damage is worked out from.
class ProjectileTest : public BattleTest {
  protected:
    static Json ShooterPlayer() {
        Json player = DefaultPlayer();
        player["units"] =
            Json::array({Json{{"name", "ARCHER"}, {"level", 1}}, Json{{"name", "HEALER"}, {"level", 1}},
                         Json{{"name", "PEASANT"}, {"level", 1}}});
        player["party"] = Json::array({"ARCHER", "HEALER", "PEASANT", "NONE", "NONE", "NONE"});
        return player;
    }

    void SetUp() override {
        BattleTest::SetUp();
        StartPlaying(kQuietStage, eDungeonType::NORMAL, ShooterPlayer());
        StopWaves();
    }

    // An archer standing still at x, shooting along the lane with range 4.5.
    Unit& Archer(float x) {
        // Summoned first and adjusted afterwards, so the changes apply to this one unit and leave
        // the table row alone. A test may change the fields again, as the area shot does to turn
        // the archer into a mage.
        Unit& archer = Summon(eUnitName::ARCHER);
        PlaceAt(archer, x);
        archer.walkSpeedNow = 0.0f;
        archer.atkRange = 4.5f;
        archer.atk = 11;
        // It sees nothing, so its own clip never shoots between the test's shots.
        archer.targetLayerMask = 0;
        return archer;
    }

    // The figures are set in the battle data before the spawn. By default the foe has no attack
    // and a range of 0.1, so it serves as a target; tests that fire from a foe pass an attack such
    // as 13.
    Unit& StandingFoe(float x, int atk = 0) {
        BattleUnitData data = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
        data.atk = atk;
        data.walkSpeed = 0.0f;
        data.atkRange = 0.1f;
        Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, data);
        PlaceAt(foe, x);
        return foe;
    }

    // Returns the first busy projectile in pool order, or null if all are free. A projectile in
    // flight is one whose isUseAble is false; at() throws for a type that has no pool.
    ProjectileControl* InFlight(eProjectileType type) const {
        for (ProjectileControl* projectile : Manager().dicProjectilePool.at(type))
            if (!projectile->isUseAble) return projectile;
        return nullptr;
    }

    // A unit without a node named trShotPos fires from its own position.
    engine::Vec3 Muzzle(const Unit& unit) const {
        const engine::Node* muzzle = unit.tr->FindDeep("trShotPos");
        return muzzle ? muzzle->Position() : unit.Position();
    }
};

TEST_F(ProjectileTest, EveryTypeIsPooledTwiceAtSetUpFreeParkedAndOfItsKind) {
    const BattleManager& manager = Manager();
    ASSERT_EQ(manager.dicProjectilePool.size(), 9u);
    for (const auto& [type, pool] : manager.dicProjectilePool) {
        SCOPED_TRACE(std::string(EnumName(type)));
        ASSERT_EQ(pool.size(), 2u);
        for (const ProjectileControl* projectile : pool) {
            EXPECT_TRUE(projectile->isUseAble);
            EXPECT_EQ(projectile->projectileType, type);
            EXPECT_FALSE(projectile->Owner().ActiveSelf());
            // A free projectile is inactive and waits at resetPos, so a test can tell parked from
            // flying by flag or by place.
            EXPECT_EQ(projectile->Owner().Position(), manager.resetPos);
            EXPECT_GT(projectile->speed, 0.0f);
            const bool heals = type == eProjectileType::SHAMAN_BALL;
            EXPECT_EQ(dynamic_cast<const ProjectileHeal*>(projectile) != nullptr, heals);
            // A damaging projectile finds its target through a trigger of its own.
            if (!heals) {
                ASSERT_NE(projectile->coll2D, nullptr);
                EXPECT_TRUE(projectile->coll2D->IsTrigger());
            }
        }
    }
}

TEST_F(ProjectileTest, APoolGrowsOnlyWhenAllAreInFlightAndNeverShrinks) {
    Unit& archer = Archer(3.0f);
    BattleManager& manager = Manager();
    // The reference stays good while the pool grows, since it names the vector and not its
    // storage. The pool holds pointers, so the address taken in first is not affected by growth
    // either.
    std::vector<ProjectileControl*>& pool = manager.dicProjectilePool[eProjectileType::ARROW_SMALL];
    ProjectileControl* first = pool[0];
    // No frame passes between the shots, so nothing can return in between: two shots use the two
    // pooled arrows and the third needs a new one.
    for (int i = 0; i < 3; ++i)
        manager.ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    EXPECT_EQ(pool.size(), 3u);
    StepUntil([&] { return !InFlight(eProjectileType::ARROW_SMALL); }, 60);
    EXPECT_EQ(pool.size(), 3u);
    manager.ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    EXPECT_EQ(pool.size(), 3u);
    // The fourth shot took the first entry again, so a returned projectile is used before the pool
    // is made larger.
    EXPECT_FALSE(first->isUseAble);
}

TEST_F(ProjectileTest, ParkedProjectilesCostNoRoutineAndOnlyTheHealShotKeepsADriverOfItsOwn) {
    Unit& archer = Archer(3.0f);
    BattleManager& manager = Manager();
    ASSERT_TRUE(manager.projectileRoutines.IsRunning());
    EXPECT_EQ(manager.projectileRoutines.Count(), 0u);
    // The count is taken before the shots, so that a routine started by firing or by growing the
    // pool would show as a difference.
    const std::size_t routines = engine::Scheduler::Instance().Count();
    // Three in flight at once grow the pool by one, which starts no routine either.
    for (int i = 0; i < 3; ++i)
        manager.ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    EXPECT_EQ(manager.projectileRoutines.Count(), 3u);
    EXPECT_EQ(engine::Scheduler::Instance().Count(), routines);
    StepUntil([&] { return !InFlight(eProjectileType::ARROW_SMALL); }, 60);
    EXPECT_EQ(manager.projectileRoutines.Count(), 0u);
    // A heal shot flies to its ally from its own driver, started with the pool.
    Unit& healer = Summon(eUnitName::HEALER);
    PlaceAt(healer, 2.0f);
    Unit& ally = Summon(eUnitName::PEASANT);
    PlaceAt(ally, 6.0f);
    ally.walkSpeedNow = 0.0f;
    // The ally is at half its hit points, so the heal ball has something to restore.
    ally.iHp = ally.hpMax / 2;
    // Counted again here because summoning two units may itself change the number of routines.
    const std::size_t withUnits = engine::Scheduler::Instance().Count();
    manager.ProjectileFire(eProjectileType::SHAMAN_BALL, Muzzle(healer), healer, &ally, false);
    ProjectileControl* heal = InFlight(eProjectileType::SHAMAN_BALL);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(manager.projectileRoutines.Count(), 0u);
    EXPECT_EQ(engine::Scheduler::Instance().Count(), withUnits);
    // No routine was added and projectileRoutines stays empty, yet the ball must move within one
    // step: that is how the test shows that its driver was already running.
    const float x = heal->Owner().Position().x;
    Step();
    EXPECT_GT(heal->Owner().Position().x, x);
}

TEST_F(ProjectileTest, AShotThatTouchesNothingVanishesATenthBeyondTheRange) {
    Unit& archer = Archer(3.0f);
    const engine::Vec3 from = Muzzle(archer);
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL, from, archer, nullptr, false);
    ProjectileControl* arrow = InFlight(eProjectileType::ARROW_SMALL);
    ASSERT_NE(arrow, nullptr);
    float lastX = arrow->Owner().Position().x;
    while (!arrow->isUseAble) {
        // The position is noted before each step, because the step that ends the flight also moves
        // the arrow to resetPos. lastX is thus the last place seen in flight.
        lastX = arrow->Owner().Position().x;
        Step();
    }
    // The range is 4.5, so the flight ends at 4.95 beyond the muzzle.
    const float end = from.x + 4.5f * 1.1f;
    EXPECT_LE(lastX, end);
    // The last position seen can fall short of the end by up to one frame's travel. The margin
    // allows a thirtieth of a second at 1.1 times the speed, and a little for rounding.
    EXPECT_GT(lastX, end - arrow->speed * 1.1f / 30.0f - 1e-4f);
    EXPECT_EQ(arrow->Owner().Position(), Manager().resetPos);
    EXPECT_EQ(sink.Count("damage"), 0);
}

TEST_F(ProjectileTest, OfTwoUnitsTouchedInOneFrameOnlyTheFirstIsHit) {
    Unit& archer = Archer(3.0f);
    Unit& a = StandingFoe(5.0f);
    Unit& b = StandingFoe(5.0f);
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    Step(FramesFor(1.0f));
    EXPECT_EQ(sink.Count("damage"), 1);
    // Both foes stand at the same place, so either may be the one touched first. Comparing the sum
    // accepts both results but not a second hit, which would take off 22.
    EXPECT_EQ(a.iHp + b.iHp, a.hpMax + b.hpMax - 11);
    EXPECT_EQ(InFlight(eProjectileType::ARROW_SMALL), nullptr);
}

TEST_F(ProjectileTest, AShotIntoTheEnemyBaseDealsItsAttackOnce) {
    Unit& archer = Archer(10.0f);
    Base& base = *Manager().scBaseEnemy;
    // Read before the shot, so that the check needs no knowledge of the base's full hit points.
    const int hp = base.hp();
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    Step(FramesFor(1.0f));
    EXPECT_EQ(base.hp(), hp - 11);
    EXPECT_EQ(sink.Count("damage BASEENEMY"), 1);
}

TEST_F(ProjectileTest, TheAttackIsTakenAtTheShotNotAtTheImpact) {
    Unit& archer = Archer(3.0f);
    Unit& foe = StandingFoe(6.0f);
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    // Changed while the arrow is in the air: damage of 99 at the impact would mean that the attack
    // was read too late.
    archer.atk = 99;
    Step(FramesFor(1.0f));
    EXPECT_EQ(foe.iHp, foe.hpMax - 11);
}

TEST_F(ProjectileTest, AnAreaShotBurstsOverItsDamageRangeAroundTheUnitHit) {
    // The helper's archer becomes an area attacker by its attack type and damage range; its attack
    // of 11 stays.
    Unit& mage = Archer(3.0f);
    mage.unitAtkType = eUnitAtkType::RANGEDWIDE;
    mage.dmgRange = 1.0f;
    // The arrow side is on the left, so the foe at 5.0 is touched first and the burst is centred
    // there. The one at 5.9 is 0.9 away, within the range of 1.0; the one at 6.6 is 1.6 away and
    // must be spared.
    Unit& near = StandingFoe(5.0f);
    Unit& inside = StandingFoe(5.9f);
    Unit& outside = StandingFoe(6.6f);
    Manager().ProjectileFire(eProjectileType::MAGIC_BALL_SMALL, Muzzle(mage), mage, nullptr, false);
    Step(FramesFor(1.0f));
    EXPECT_EQ(near.iHp, near.hpMax - 11);
    EXPECT_EQ(inside.iHp, inside.hpMax - 11);
    EXPECT_EQ(outside.iHp, outside.hpMax);
    // The effect and the sound belong to the burst and not to the units in it: two were hit, but
    // one of each is expected.
    EXPECT_EQ(sink.Count("effect Magic_hit_S"), 1);
    EXPECT_EQ(sink.Count("sound Range_magicexpld_01"), 1);
}

TEST_F(ProjectileTest, AnEnemyShotFliesLeftAndHitsOnlyAllies) {
    Unit& ally = Summon(eUnitName::PEASANT);
    PlaceAt(ally, 4.0f);
    ally.walkSpeedNow = 0.0f;
    Unit& shooter = StandingFoe(7.0f, 13);
    // For a foe the range is negative, as it shoots towards smaller x.
    shooter.atkRange = -4.5f;
    // Stands between the shooter at 7.0 and the ally at 4.0, so the shot has to pass through it
    // without hitting.
    Unit& otherFoe = StandingFoe(5.5f);
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL,
                             shooter.Position() + engine::Vec3{-0.4f, 0.8f, 0.0f}, shooter, nullptr, false);
    const ProjectileNormal* arrow =
        dynamic_cast<const ProjectileNormal*>(InFlight(eProjectileType::ARROW_SMALL));
    ASSERT_NE(arrow, nullptr);
    // A negative x scale mirrors the arrow, so that it points the way it flies.
    EXPECT_LT(arrow->Owner().LocalScale().x, 0.0f);
    Step(FramesFor(1.0f));
    EXPECT_EQ(otherFoe.iHp, otherFoe.hpMax);
    EXPECT_EQ(ally.iHp, ally.hpMax - 13);
}

TEST_F(ProjectileTest, AShotFiredFromInsideItsTargetHitsItOnce) {
    Unit& archer = Archer(3.0f);
    const engine::Vec3 from = Muzzle(archer);
    // The foe stands exactly at the muzzle, so the arrow overlaps its target from the start and
    // there is no approach from outside.
    Unit& foe = StandingFoe(from.x);
    // Slow enough to stay inside the foe for many frames.
    for (ProjectileControl* projectile : Manager().dicProjectilePool.at(eProjectileType::ARROW_SMALL))
        projectile->speed = 1.0f;
    // Twice, so that the second shot is a projectile that has hit before.
    for (int shot = 1; shot <= 2; ++shot) {
        Manager().ProjectileFire(eProjectileType::ARROW_SMALL, from, archer, nullptr, false);
        Step(FramesFor(1.0f));
        // The space after the id keeps unit 3 from matching unit 30 as well. The sink goes on
        // counting across shots, so the second pass expects 2 events and 22 points of damage.
        EXPECT_EQ(sink.Count("damage unit:" + std::to_string(foe.spawnId) + " "), shot);
        EXPECT_EQ(foe.iHp, foe.hpMax - 11 * shot);
        EXPECT_EQ(InFlight(eProjectileType::ARROW_SMALL), nullptr);
    }
    EXPECT_EQ(Manager().dicProjectilePool.at(eProjectileType::ARROW_SMALL).size(), 2u);
}

TEST_F(ProjectileTest, ADrainHealsNobodyOnceTheShooterLeftPlayEvenWhenItsObjectIsBackInPlay) {
    Unit& archer = Archer(3.0f);
    archer.SetBonunAbility({eBonusAbility::HP_DRAIN_1, eBonusAbility::NONE, eBonusAbility::NONE});
    Unit& foe = StandingFoe(7.0f);
    // A slow arrow, so that the archer dies and its object is summoned again before the impact.
    for (ProjectileControl* projectile : Manager().dicProjectilePool.at(eProjectileType::ARROW_SMALL))
        projectile->speed = 1.0f;
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL, Muzzle(archer), archer, nullptr, false);
    archer.Damage(10000);
    // The arrow needs about four seconds to the foe at 1 unit a second, and this wait lasts three
    // at most, so the shot is still in the air when the archer's object is free again.
    StepUntil([&] { return archer.isUseAble; }, 90);
    ASSERT_NE(InFlight(eProjectileType::ARROW_SMALL), nullptr);
    Unit& again = Archer(1.0f);
    // The case holds only if the pool hands out the same object; with another one, the test would
    // say nothing about a reused shooter.
    ASSERT_EQ(&again, &archer);
    // The wound gives a wrongly applied drain something to restore. At full hit points such a heal
    // would not show in iHp.
    again.Damage(50);
    StepUntil([&] { return foe.iHp < foe.hpMax; }, 30 * 8);
    ASSERT_EQ(foe.iHp, foe.hpMax - 11);
    EXPECT_EQ(again.iHp, again.hpMax - 50);
    EXPECT_EQ(sink.Count("heal"), 0);
}

struct EnemyShotCase {
    const char* name;
    eUnitAtkType attack;
};

class EnemyShotTest : public ProjectileTest, public ::testing::WithParamInterface<EnemyShotCase> {};

// A shooter's ability slots must have no effect when it is a foe, for a single shot and for a
// burst alike.
TEST_P(EnemyShotTest, NeverShocksNorDrainsWhateverSlotsTheShooterHolds) {
    AbilityRowFor(eBonusAbility::SHOCK_1).m_fAbilityValue0 = 100.0f;
    AbilityRowFor(eBonusAbility::SHOCK_1).m_fAbilityValue1 = 2.0f;
    Unit& ally = Summon(eUnitName::PEASANT);
    PlaceAt(ally, 4.0f);
    ally.walkSpeedNow = 0.0f;
    Unit& shooter = StandingFoe(7.0f, 13);
    // Wounded beforehand, so that a drain would have hit points to give back.
    shooter.Damage(40);
    shooter.atkRange = -4.5f;
    // Negative like the attack range; the single-shot case sets it too, so the two cases differ in
    // the attack type alone.
    shooter.dmgRange = -1.0f;
    shooter.unitAtkType = GetParam().attack;
    shooter.SetBonunAbility({eBonusAbility::SHOCK_1, eBonusAbility::HP_DRAIN_1, eBonusAbility::NONE});
    Manager().ProjectileFire(eProjectileType::ARROW_SMALL,
                             shooter.Position() + engine::Vec3{-0.4f, 0.8f, 0.0f}, shooter, nullptr, false);
    Step(FramesFor(1.0f));
    EXPECT_EQ(ally.iHp, ally.hpMax - 13);
    // The stun flag and the Lightning effect would betray a shock, a heal event would betray a
    // drain. The 13 points of damage prove that the shot did land.
    EXPECT_FALSE(ally.isSkillActStun);
    EXPECT_EQ(sink.Count("effect Lightning"), 0);
    EXPECT_EQ(sink.Count("heal"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyShotTest,
                         ::testing::Values(EnemyShotCase{"single", eUnitAtkType::RANGED},
                                           EnemyShotCase{"burst", eUnitAtkType::RANGEDWIDE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, TheHealBallFliesToItsAllyAndHealsItBySkillValue) {
    Unit& healer = Summon(eUnitName::HEALER);
    PlaceAt(healer, 3.0f);
    healer.walkSpeedNow = 0.0f;
    // The fraction is cut off, not rounded: 25.9 heals 25. The ally is at 40 of 100 after the
    // damage, so it ends at 65.
    healer.skTemp = 25.9f;
    Unit& hurt = Summon(eUnitName::PEASANT);
    PlaceAt(hurt, 5.0f);
    hurt.walkSpeedNow = 0.0f;
    hurt.Damage(60);
    Manager().ProjectileFire(eProjectileType::SHAMAN_BALL, Muzzle(healer), healer, &hurt, false);
    StepUntil([&] { return !InFlight(eProjectileType::SHAMAN_BALL); }, 90);
    EXPECT_EQ(hurt.iHp, 40 + 25);
    EXPECT_EQ(sink.Count("heal unit:" + std::to_string(hurt.spawnId) + " 25"), 1);
    EXPECT_EQ(sink.Count("sound Heal_apply_01"), 1);
    EXPECT_GE(sink.Count("effect Shaman_Heal"), 1);
}

struct HealGainCase {
    const char* name;
    int wound;   // hit points the ally has lost (of 100)
    int gained;  // what the heal event reports
};

// The expected gain is the smaller of the wound and the heal of 25.
class HealGainTest : public ProjectileTest, public ::testing::WithParamInterface<HealGainCase> {};

// A heal of 25 on a wound smaller than that stops at the maximum, and the event says what was gained.
TEST_P(HealGainTest, TheHealEventReportsTheHitPointsGained) {
    const HealGainCase& c = GetParam();
    Unit& healer = Summon(eUnitName::HEALER);
    PlaceAt(healer, 3.0f);
    healer.walkSpeedNow = 0.0f;
    healer.skTemp = 25.0f;
    Unit& hurt = Summon(eUnitName::PEASANT);
    PlaceAt(hurt, 5.0f);
    hurt.walkSpeedNow = 0.0f;
    ASSERT_EQ(hurt.hpMax, 100);
    // The case without a wound leaves Damage uncalled, so the ally is untouched when the ball
    // arrives.
    if (c.wound > 0) hurt.Damage(c.wound);
    Manager().ProjectileFire(eProjectileType::SHAMAN_BALL, Muzzle(healer), healer, &hurt, false);
    StepUntil([&] { return !InFlight(eProjectileType::SHAMAN_BALL); }, 90);
    // A wound of 60 gives 100 - 60 + 25 = 65, a wound of 10 gives 100 - 10 + 10 = 100.
    EXPECT_EQ(hurt.iHp, 100 - c.wound + c.gained);
    const std::vector<Event> heals = sink.Matching("heal unit:" + std::to_string(hurt.spawnId) + " ");
    // One event is expected even when nothing was gained; its text then reports 0 points.
    ASSERT_EQ(heals.size(), 1u);
    // The text holds the unit's id, the points gained and the hit points after the heal, in that
    // order.
    EXPECT_EQ(heals[0].text, "heal unit:" + std::to_string(hurt.spawnId) + " " + std::to_string(c.gained) +
                                 " " + std::to_string(hurt.iHp));
}

INSTANTIATE_TEST_SUITE_P(Wounds, HealGainTest,
                         ::testing::Values(HealGainCase{"deep", 60, 25}, HealGainCase{"exact", 25, 25},
                                           HealGainCase{"shallow", 10, 10}, HealGainCase{"none", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, AHealBallWhoseAllyDiesInFlightHealsNobody) {
    Unit& healer = Summon(eUnitName::HEALER);
    PlaceAt(healer, 3.0f);
    healer.walkSpeedNow = 0.0f;
    healer.skTemp = 25.0f;
    Unit& hurt = Summon(eUnitName::PEASANT);
    PlaceAt(hurt, 7.0f);
    hurt.walkSpeedNow = 0.0f;
    hurt.Damage(60);
    Manager().ProjectileFire(eProjectileType::SHAMAN_BALL, Muzzle(healer), healer, &hurt, false);
    // Three frames put the ball in the air but not yet at an ally four units away. After the
    // ally's death one more step must return it.
    Step(3);
    hurt.Damage(1000);
    Step();
    EXPECT_EQ(InFlight(eProjectileType::SHAMAN_BALL), nullptr);
    EXPECT_EQ(sink.Count("heal"), 0);
}

TEST_F(ProjectileTest, ARetryReturnsEveryProjectileInFlight) {
    Unit& archer = Archer(3.0f);
    Manager().ProjectileFire(eProjectileType::ARROW_LARGE, Muzzle(archer), archer, nullptr, false);
    ASSERT_NE(InFlight(eProjectileType::ARROW_LARGE), nullptr);
    // The battle is set to LOSE before the retry, while the arrow is still in flight.
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().Retry();
    EXPECT_EQ(InFlight(eProjectileType::ARROW_LARGE), nullptr);
}

TEST_F(ProjectileTest, ARangedUnitsClipFiresItsProjectileAtTheHitFrame) {
    // Summoned directly and not through Archer(), which clears the target mask: this unit has to
    // see the foe and shoot by its own clip.
    Unit& archer = Summon(eUnitName::ARCHER);
    archer.atkRange = 4.5f;
    // 3.5 ahead is within the range of 4.5. The wait below allows five seconds for the clip to
    // reach its hit frame and the arrow to land.
    Unit& foe = StandingFoe(archer.Position().x + 3.5f);
    StepUntil([&] { return foe.iHp < foe.hpMax; }, 30 * 5);
    EXPECT_EQ(foe.iHp, foe.hpMax - archer.atk);
    // The archer stopped at its target check, well behind the foe.
    EXPECT_GT(foe.Position().x - archer.Position().x, 2.0f);
}

// The fixture's row of a unit kind, for a test to give it the attack and skill it needs.
BonusAbilityTableData& AbilityRowFor(eBonusAbility ability) {
    // The row is changed in place, so later readers of the table see the new values. The pointer
    // is dereferenced at once, so the ability must have a row.
    return const_cast<BonusAbilityTableData&>(
        *TableDataManager::Instance().get_BonusAbilityTableData(ability));
}

UnitTableData& Row(eUnitName name) {
    return const_cast<UnitTableData&>(TableDataManager::Instance().get_UnitTable(name));
}

// Does not build on ProjectileTest, whose set-up already starts a battle: the test below changes
// table rows and the player first and starts its own.
class ProjectileBattleTest : public BattleTest {};

TEST_F(ProjectileBattleTest, ABattleOfShotsHealsAndSkillsAllocatesNothingPerFrame) {
    // The rows are changed before StartPlaying and together bring single shots, bursts, healing,
    // slow, poison, haste, stun and power-up into one fight, so that their code runs in the
    // measured frames.
    UnitTableData& archer = Row(eUnitName::ARCHER);
    archer.m_eUnitAtkType = eUnitAtkType::RANGED;
    archer.m_nAtkRange = 4.0f;
    archer.m_eSkillType = eUnitSkill::SLOW;
    archer.m_fInvokeRate = 40.0f;
    archer.m_fDuration = 2.0f;
    archer.m_fSkillValue = 30.0f;
    UnitTableData& mage = Row(eUnitName::MAGE);
    mage.m_eUnitAtkType = eUnitAtkType::RANGEDWIDE;
    mage.m_nAtkRange = 4.5f;
    mage.m_nDmgRange = 1.2f;
    mage.m_eSkillType = eUnitSkill::POISON;
    mage.m_fInvokeRate = 50.0f;
    mage.m_fDuration = 3.0f;
    mage.m_fSkillValue = 3.0f;
    UnitTableData& healer = Row(eUnitName::HEALER);
    healer.m_eUnitType = eUnitType::HEAL;
    healer.m_eUnitAtkType = eUnitAtkType::RANGED;
    healer.m_nAtkRange = 3.0f;
    healer.m_eSkillType = eUnitSkill::HEAL;
    healer.m_fSkillValue = 15.0f;
    UnitTableData& peasant = Row(eUnitName::PEASANT);
    peasant.m_eSkillType = eUnitSkill::HASTE;
    peasant.m_fInvokeRate = 30.0f;
    peasant.m_fDuration = 2.0f;
    peasant.m_fSkillValue = 30.0f;
    UnitTableData& pawn = Row(eUnitName::SKELETONPAWN);
    pawn.m_eSkillType = eUnitSkill::STUN;
    pawn.m_fInvokeRate = 20.0f;
    pawn.m_fDuration = 1.0f;
    UnitTableData& goblin = Row(eUnitName::GOBLINGUARD);
    goblin.m_eSkillType = eUnitSkill::POWERUP;
    goblin.m_fInvokeRate = 30.0f;
    goblin.m_fDuration = 2.0f;
    goblin.m_fSkillValue = 50.0f;
    goblin.m_eUnitAtkType = eUnitAtkType::MELEEWIDE;
    AbilityRowFor(eBonusAbility::SHOCK_1).m_fAbilityValue0 = 30.0f;
    AbilityRowFor(eBonusAbility::SHOCK_1).m_fAbilityValue1 = 0.5f;

    Json player = DefaultPlayer();
    player["units"] =
        Json::array({Json{{"name", "ARCHER"}, {"level", 10}, {"bonus", {"SHOCK_1", "NONE", "NONE"}}},
                     Json{{"name", "MAGE"}, {"level", 20}, {"bonus", {"HP_DRAIN_1", "SHOCK_1", "NONE"}}},
                     Json{{"name", "HEALER"}, {"level", 1}},
                     Json{{"name", "PEASANT"}, {"level", 10}, {"bonus", {"BOMB", "NONE", "NONE"}}}});
    player["party"] = Json::array({"ARCHER", "MAGE", "HEALER", "PEASANT", "NONE", "NONE"});
    player["rechargeLev"] = 4;
    // Takes the place of the recording sink, whose stored events would add allocations of their
    // own to the measurement.
    CountingSink counts;
    StartPlaying(kPlainStage, eDungeonType::NORMAL, player);
    Manager().SetEventSink(&counts);
    for (Base* base : {Manager().scBaseAlliance, Manager().scBaseEnemy}) {
        // With 100 million hit points neither base should fall during the run, which would end the
        // fight early.
        base->hpMax = 100000000;
        base->iHp = base->hpMax;
    }
    // Keeps two of each kind on the field, so that every pool has grown to what the fight needs.
    auto play = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Asked on each frame, so a unit that died is replaced as soon as fewer than two of
            // its kind are left and its button allows it. Empty party places are skipped.
            for (BtnSummon* button : Manager().listScBtnSummon)
                if (button->unitName != eUnitName::NONE &&
                    Manager().GetUnitSpawnAllianceCount(button->unitName) < 2)
                    button->OnBtnSummon(2);
            Step();
        }
    };
    // No countdown: the fight goes on long enough for every pool to meet the most it is asked for.
    Manager().scBattleTimer->StopBattleTimer();
    // Six minutes of battle at 30 frames a second, 10,800 frames, in which allocations are
    // allowed. The next 3,000 frames are measured.
    play(30 * 360);
    // The totals are noted after the warm-up, so that the checks below count what happened in the
    // measured part.
    const int damagesBefore = counts.damages;
    const int deathsBefore = counts.deaths;
    // Opened directly before the measured frames and read directly after them, so the set-up and
    // the warm-up do not count.
    lhtest::AllocScope scope;
    play(30 * 100);
    EXPECT_EQ(scope.Count(), 0u);
    // A zero count would mean little if the field were empty. Over 200 hits, over 20 deaths and a
    // battle still in play show that there was a real fight in these frames.
    EXPECT_GT(counts.damages - damagesBefore, 200);
    EXPECT_GT(counts.deaths - deathsBefore, 20);
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
}

}  // namespace
}  // namespace battletest
