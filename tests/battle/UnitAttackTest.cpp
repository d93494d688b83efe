// What the swing of each attack kind does: melee, wide melee, gun, and the healer's choice of ally.
#include <gtest/gtest.h>

#include <string>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "battle/UnitGun.h"
#include "battle/UnitHealer.h"
#include "battle/UnitMelee.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Node.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// Sets up a battle without waves and lets each test call the attack methods by hand. Placement and
// reach are then exact, and the damage can be read straight after the call without waiting for an
// animation.
class UnitAttackTest : public BattleTest {
  protected:
    // One unit for each attack kind under test, plus a guard as a second plain ally. The party has
    // six places, and "NONE" fills the last.
    static Json AttackPlayer() {
        Json player = DefaultPlayer();
        player["units"] =
            Json::array({Json{{"name", "PEASANT"}, {"level", 1}}, Json{{"name", "WARLORD"}, {"level", 1}},
                         Json{{"name", "RIFLEMAN"}, {"level", 1}}, Json{{"name", "HEALER"}, {"level", 1}},
                         Json{{"name", "GUARD"}, {"level", 1}}});
        player["party"] = Json::array({"PEASANT", "WARLORD", "RIFLEMAN", "HEALER", "GUARD", "NONE"});
        return player;
    }

    void SetUp() override {
        BattleTest::SetUp();
        StartPlaying(kQuietStage, eDungeonType::NORMAL, AttackPlayer());
        StopWaves();
    }

    // An ally standing still at x that acts only when the test says so.
    Unit& Still(eUnitName name, float x) {
        // A layer mask of 0 matches nothing, so the unit's own routine finds no target and never
        // attacks by itself. The speed is zeroed on walkSpeedNow alone, and walkSpeed keeps its
        // value.
        Unit& unit = Summon(name);
        PlaceAt(unit, x);
        unit.walkSpeedNow = 0.0f;
        unit.targetLayerMask = 0;
        return unit;
    }

    Unit& StandingFoe(float x) {
        // The figures are changed before the spawn, so the foe never spends a frame walking or
        // hitting with its table values. With no attack and a reach of 0.1 it serves purely as a
        // target.
        BattleUnitData data = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
        data.atk = 0;
        data.walkSpeed = 0.0f;
        data.atkRange = 0.1f;
        Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, data);
        PlaceAt(foe, x);
        return foe;
    }

    // Lets the unit's casts see enemies again (Still hid them from its own routine).
    static void Sees(Unit& unit) {
        unit.targetLayerMask = engine::PhysicsLayers::Instance().GetMask(
            {BattleManager::tagNameEnemy, BattleManager::tagNameBaseEnemy});
    }
};

TEST_F(UnitAttackTest, AShortSwingMissesButStillRollsItsSkill) {
    Unit& ally = Still(eUnitName::PEASANT, 5.0f);
    // CheckAttackAble looks through the layer mask, so the foe must be visible again before the
    // check below.
    Sees(ally);
    // Attack range and damage range are separate. The foe stands 1.1 away, near enough for the
    // attack to start, while the swing itself reaches just 0.1 and hits nothing.
    ally.dmgRange = 0.1f;
    ally.unitSkill = eUnitSkill::POWERUP;
    // At 100 the roll cannot fail, so the power-up shows whether the roll took place after a miss.
    ally.skPersent = 100.0f;
    ally.skDuration = 3.0f;
    ally.skTemp = 50.0f;
    Unit& foe = StandingFoe(6.1f);
    ASSERT_TRUE(ally.CheckAttackAble());
    static_cast<UnitMelee&>(ally).SetDamageMelee();
    EXPECT_EQ(foe.iHp, foe.hpMax);
    EXPECT_TRUE(ally.isSkillActPowerUp);
}

// The stretch runs from the warlord at 10 forward by 2, up to 12. The foes at 10.3 and 11.9 are
// inside, 12.1 is just beyond, and 9.8 is behind its back. The layer mask is still 0 here, so the
// wide swing does not depend on it.
TEST_F(UnitAttackTest, AWideSwingStrikesEveryEnemyInItsStretchAndTheBaseInside) {
    Unit& warlord = Still(eUnitName::WARLORD, 10.0f);
    warlord.dmgRange = 2.0f;
    warlord.atk = 17;
    Unit& a = StandingFoe(10.3f);
    Unit& b = StandingFoe(11.9f);
    Unit& out = StandingFoe(12.1f);
    Unit& behind = StandingFoe(9.8f);
    static_cast<UnitMelee&>(warlord).SetDamageMeleeWide();
    EXPECT_EQ(a.iHp, a.hpMax - 17);
    EXPECT_EQ(b.iHp, b.hpMax - 17);
    EXPECT_EQ(out.iHp, out.hpMax);
    EXPECT_EQ(behind.iHp, behind.hpMax);
    EXPECT_EQ(sink.Count("damage BASEENEMY"), 0);
    Base& base = *Manager().scBaseEnemy;
    // The base counts as struck when its check point lies in the stretch, here 1.5 ahead with a
    // reach of 2. The hit points are read after the move, so the difference belongs to this one
    // swing.
    PlaceAt(warlord, base.wideDamageCheckPos.x - 1.5f);
    const int hp = base.hp();
    static_cast<UnitMelee&>(warlord).SetDamageMeleeWide();
    EXPECT_EQ(base.hp(), hp - 17);
}

// For an enemy the stretch runs the other way, from 6 down to 4.5. The ally at 5 is in it and the
// one at 3 is not.
TEST_F(UnitAttackTest, AnEnemyWideSwingStrikesAlliesOnItsLeft) {
    Unit& ally = Still(eUnitName::PEASANT, 5.0f);
    Unit& far = Still(eUnitName::GUARD, 3.0f);
    BattleUnitData data = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
    data.atk = 9;
    data.walkSpeed = 0.0f;
    data.dmgRange = 1.5f;
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, data);
    PlaceAt(foe, 6.0f);
    // Calls the manager with the attacker, whose own team, damage range and attack decide who is
    // hit and how hard.
    Manager().SetMeleeWideDamage(foe);
    EXPECT_EQ(ally.iHp, ally.hpMax - 9);
    EXPECT_EQ(far.iHp, far.hpMax);
}

TEST_F(UnitAttackTest, AGunHitsTheFirstEnemyInRangeAtOnceAndFlashesAtTheMuzzle) {
    Unit& gunner = Still(eUnitName::RIFLEMAN, 3.0f);
    Sees(gunner);
    // From 3 the gun reaches to 9.5, so both foes are in range and the nearer one has to be
    // chosen. A shot does not pass through to the second.
    gunner.atkRange = 6.5f;
    gunner.atk = 42;
    Unit& near = StandingFoe(8.0f);
    Unit& farther = StandingFoe(8.5f);
    static_cast<UnitGun&>(gunner).SetDamageGunRange();
    EXPECT_EQ(near.iHp, near.hpMax - 42);
    EXPECT_EQ(farther.iHp, farther.hpMax);
    ASSERT_EQ(sink.Count("effect RIFLEMAN_Shot"), 1);
    const std::string flash = sink.Matching("effect RIFLEMAN_Shot").back().text;
    const float muzzleX = static_cast<UnitGun&>(gunner).trShotPos->Position().x;
    // The first number after the effect's name is x. The flash stands half a unit in front of the
    // muzzle.
    EXPECT_NEAR(std::stof(flash.substr(std::string("effect RIFLEMAN_Shot ").size())), muzzleX + 0.5f, 1e-4f);
}

TEST_F(UnitAttackTest, TheHealerPicksTheMostHurtAllyAroundItButNeverAHealer) {
    // Each ally rules out one mistake. One stands exactly at the range of 2 and one within it,
    // another healer is close and badly hurt, and the warlord is badly hurt but 4 away.
    Unit& healer = Still(eUnitName::HEALER, 6.0f);
    Unit& first = Still(eUnitName::PEASANT, 4.0f);
    Unit& second = Still(eUnitName::GUARD, 7.5f);
    Unit& otherHealer = Still(eUnitName::HEALER, 6.5f);
    Unit& outOfReach = Still(eUnitName::WARLORD, 10.0f);
    // The fixture's rows are all NORMAL; the shipped table makes healers HEAL.
    healer.unitType = otherHealer.unitType = eUnitType::HEAL;
    BattleManager& manager = Manager();
    // Nobody has lost hit points yet, so there is nobody to heal and the search answers null.
    EXPECT_EQ(manager.SearchHealUnit(eUnitTeam::ALLIANCE, healer.Position(), healer.atkRange), nullptr);
    healer.atkRange = 2.0f;
    first.Damage(30);
    second.Damage(30);
    otherHealer.Damage(90);
    outOfReach.Damage(90);
    // Equal losses: the one summoned earlier.
    EXPECT_EQ(manager.SearchHealUnit(eUnitTeam::ALLIANCE, healer.Position(), healer.atkRange), &first);
    // One more point makes the losses 30 and 31, and the later ally overtakes the earlier one.
    second.Damage(1);
    EXPECT_EQ(manager.SearchHealUnit(eUnitTeam::ALLIANCE, healer.Position(), healer.atkRange), &second);
}

TEST_F(UnitAttackTest, AHealerWithNobodyToHealStandsStillBehindTheFront) {
    Unit& healer = Summon(eUnitName::HEALER);
    healer.atkRange = 2.0f;
    StandingFoe(healer.Position().x + 2.5f);
    // The healer acts through its own routine here. The condition on x keeps an idle moment near
    // the base from ending the wait before it has walked up to the front.
    StepUntil([&] { return healer.unitState == eUnitState::IDLE && healer.Position().x > 3.0f; }, 30 * 5);
    const float x = healer.Position().x;
    Step(30);
    EXPECT_EQ(healer.unitState, eUnitState::IDLE);
    EXPECT_FLOAT_EQ(healer.Position().x, x);
    // No unit was hurt in the whole run, so the healer did not turn its ball on the foe.
    EXPECT_EQ(sink.Count("damage unit"), 0);
}

TEST_F(UnitAttackTest, AHealerShootsItsBallAtTheHurtAllyAndHealsIt) {
    Unit& healer = Summon(eUnitName::HEALER);
    healer.atkRange = 2.5f;
    healer.skTemp = 20.0f;
    // Two units ahead is inside the reach of 2.5, so the healer can shoot without an enemy on the
    // field.
    Unit& hurt = Still(eUnitName::PEASANT, healer.Position().x + 2.0f);
    hurt.Damage(50);
    StepUntil([&] { return sink.Count("heal") > 0; }, 30 * 5);
    // 100 - 50 + 20 = 70. The wait ends with the first heal, so a second ball has not been counted
    // in.
    EXPECT_EQ(hurt.iHp, 70);
    EXPECT_EQ(static_cast<UnitHealer&>(healer).scUnitHealTarget.Get(), &hurt);
}

}  // namespace
}  // namespace battletest
