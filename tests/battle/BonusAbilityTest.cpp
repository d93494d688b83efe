// Bonus abilities in battle: stat raises baked into new allied units, drain, shock and the death blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/ProjectileControl.h"
#include "battle/Unit.h"
#include "battle/UnitGun.h"
#include "battle/UnitMelee.h"
#include "battle/UnitRanged.h"
#include "data/BonusAbilityTableData.h"
#include "data/TableDataManager.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// The fixture's row of an ability, for a test to give it the figures it needs before the battle.
BonusAbilityTableData& AbilityRow(eBonusAbility ability) {
    // The getter's const is cast away so that the test writes into the row the table manager
    // handed out, not into a copy. The pointer is dereferenced unchecked, so the ability must have
    // a row in the loaded table.
    return const_cast<BonusAbilityTableData&>(
        *TableDataManager::Instance().get_BonusAbilityTableData(ability));
}

// Tests here adjust ability rows first, then call Play with a player whose units carry the slots
// under test, then place units by hand and call a strike function directly. Positions, attack and
// hit points are all set by the test, so each expected figure can be worked out from the numbers
// in its body.
class BonusAbilityTest : public BattleTest {
  protected:
    // PEASANT carries `peasant`, WARLORD `warlord`; GUARD none.
    static Json PlayerWith(Json peasant, Json warlord = Json::array({"NONE", "NONE", "NONE"})) {
        // Only the "units" entry of the default player is replaced; the rest, such as the party,
        // stays as the fixture made it. Level 30 matters to the callers: their expected stats
        // count 29 level steps above the base value.
        Json player = DefaultPlayer();
        player["units"] = Json::array({Json{{"name", "PEASANT"}, {"level", 30}, {"bonus", peasant}},
                                       Json{{"name", "GUARD"}, {"level", 1}},
                                       Json{{"name", "WARLORD"}, {"level", 30}, {"bonus", warlord}}});
        return player;
    }

    // Rows changed through AbilityRow have to be set before this call, because stat raises are
    // already in a unit's figures when it is summoned. The waves are stopped so that the foes a
    // test counts and measures are the ones it spawned.
    void Play(const Json& player) {
        StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
        StopWaves();
    }

    // With no current speed and an empty target mask, the unit stays where it was put and finds
    // nothing to attack by itself while frames are stepped. A test that calls a melee or gun
    // strike directly must give the mask back first, through Sees.
    Unit& Still(eUnitName name, float x) {
        Unit& unit = Summon(name);
        PlaceAt(unit, x);
        unit.walkSpeedNow = 0.0f;
        unit.targetLayerMask = 0;
        return unit;
    }

    // The figures go into the battle data before the spawn, so the foe enters with them. Zero walk
    // speed holds it at x, the default attack of 0 keeps it from hurting the attacker, and 1000
    // hit points let a test read the damage straight off, as in 1000 - 60.
    Unit& StandingFoe(float x, int atk = 0) {
        BattleUnitData data = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
        data.atk = atk;
        data.walkSpeed = 0.0f;
        data.atkRange = 0.1f;
        data.hpMax = 1000;
        Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, data);
        PlaceAt(foe, x);
        return foe;
    }

    // Undoes the empty mask left by Still, covering enemy units and the enemy base alike, so the
    // same strike can be tried on either. It suits allied units; a foe given this mask would be
    // looking for its own side.
    static void Sees(Unit& unit) {
        unit.targetLayerMask = engine::PhysicsLayers::Instance().GetMask(
            {BattleManager::tagNameEnemy, BattleManager::tagNameBaseEnemy});
    }
};

TEST_F(BonusAbilityTest, AttackRaisesRoundUpAndCompound) {
    Play(PlayerWith(Json::array({"ATK_UP_1", "ATK_UP_2", "NONE"})));
    Unit& peasant = Summon(eUnitName::PEASANT);
    const int levelAtk = 10 + 29 * 2;
    // 68 + 7 (6.8 up) = 75, + 8 (7.5 up) = 83.
    EXPECT_EQ(peasant.atk, levelAtk + 7 + 8);
    // A case where adding both raises to the base would differ: 25 + 3 (2.5 up) = 28, + 3 (2.8 up)
    // = 31, while two plain tenths of 25 give 30.
    peasant.atk = 25;
    Manager().BonusAbilityApplyStat(peasant);
    EXPECT_EQ(peasant.atk, 31);
}

// Level 30 gives 100 + 290 = 390 hit points, and a tenth of that is the 39 expected. Were the
// raise applied again when the pooled object is reused, 429 would grow by another 43 to 472, which
// the second check would catch.
TEST_F(BonusAbilityTest, AUnitWithMoreHitPointsEntersFullAndTheRaiseIsBakedOncePerObject) {
    Play(PlayerWith(Json::array({"HP_UP_1", "NONE", "NONE"})));
    const int levelHp = 100 + 29 * 10;
    Unit& first = Summon(eUnitName::PEASANT);
    EXPECT_EQ(first.hpMax, levelHp + 39);
    EXPECT_EQ(first.iHp, first.hpMax);
    first.Damage(10000);
    StepUntil([&] { return first.isUseAble; }, 90);
    Unit& again = Summon(eUnitName::PEASANT);
    // An assertion that ends the test, since the next check says something about reuse only if the
    // pool really handed back the same object.
    ASSERT_EQ(&again, &first);
    EXPECT_EQ(again.hpMax, levelHp + 39);
    // A second object made because the pool ran dry gets the same raise.
    Unit& second = Summon(eUnitName::PEASANT);
    // The first object is still in use here, so this summon has to produce another one; otherwise
    // the check below would look at the same unit twice.
    ASSERT_NE(&second, &first);
    EXPECT_EQ(second.hpMax, levelHp + 39);
}

// The raise of 20 percent takes a speed of 1.0 to 1.2. Slowing by 50 percent must then give 0.6; a
// slow worked out from the unraised speed would give 0.5.
TEST_F(BonusAbilityTest, FasterWalkIsTheBaseThatSlowWorksFrom) {
    AbilityRow(eBonusAbility::MOVE_SPD_UP_1).m_fAbilityValue3 = 20.0f;
    Play(PlayerWith(Json::array({"MOVE_SPD_UP_1", "NONE", "NONE"})));
    Unit& peasant = Summon(eUnitName::PEASANT);
    EXPECT_FLOAT_EQ(peasant.walkSpeed, 1.2f);
    EXPECT_FLOAT_EQ(peasant.walkSpeedNow, 1.2f);
    Manager().UnitSkillApply(peasant, eUnitSkill::SLOW, 2.0f, 50.0f);
    EXPECT_FLOAT_EQ(peasant.walkSpeedNow, 0.6f);
}

TEST_F(BonusAbilityTest, AShockDealsASecondHitAndStunsOnAUnitOrHitsTheBaseAgain) {
    // A chance of 100 makes the shock certain, so the test does not depend on a random roll. The
    // second figure is the stun time in seconds.
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue0 = 100.0f;
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue1 = 2.0f;
    Play(PlayerWith(Json::array({"SHOCK_1", "NONE", "NONE"})));
    Unit& peasant = Still(eUnitName::PEASANT, 5.0f);
    Sees(peasant);
    peasant.atk = 30;
    Unit& foe = StandingFoe(6.0f);
    // Calling the hit directly resolves it at once, with no swing to wait for. The cast is
    // unchecked, so the unit has to be of a melee kind.
    static_cast<UnitMelee&>(peasant).SetDamageMelee();
    EXPECT_EQ(foe.iHp, 1000 - 60);
    EXPECT_EQ(sink.Count("damage unit:" + std::to_string(foe.spawnId) + " 30"), 2);
    EXPECT_TRUE(foe.isSkillActStun);
    EXPECT_EQ(sink.Count("effect Lightning"), 1);
    // More than the foe's 1000 hit points, so it is dead before the attacker moves on and the next
    // strike goes to the base.
    foe.Damage(5000);
    Base& base = *Manager().scBaseEnemy;
    PlaceAt(peasant, base.wideDamageCheckPos.x - 0.8f);
    const int hp = base.hp();
    static_cast<UnitMelee&>(peasant).SetDamageMelee();
    EXPECT_EQ(base.hp(), hp - 60);
    // The sink keeps the events of the whole test, so this is one flash for the foe and one for
    // the base.
    EXPECT_EQ(sink.Count("effect Lightning"), 2);
}

TEST_F(BonusAbilityTest, DrainAfterAWideHitHealsFromTheDamageToUnitsOnly) {
    Play(PlayerWith(Json::array({"NONE", "NONE", "NONE"}), Json::array({"HP_DRAIN_1", "NONE", "NONE"})));
    Unit& warlord = Still(eUnitName::WARLORD, 5.0f);
    warlord.atk = 30;
    warlord.dmgRange = 2.0f;
    warlord.Damage(100);
    for (float x : {5.2f, 5.6f, 6.0f, 6.4f}) StandingFoe(x);
    static_cast<UnitMelee&>(warlord).SetDamageMeleeWide();
    // 10 % of 120.
    EXPECT_EQ(sink.Count("heal unit:" + std::to_string(warlord.spawnId) + " 12"), 1);
    EXPECT_GE(sink.Count("effect HPDrain"), 1);
    // Clears the foes away so that the next wide strike has the base alone to hit.
    for (Unit* foe : Manager().listSpawnUnitEnemy) foe->Damage(5000);
    Base& base = *Manager().scBaseEnemy;
    PlaceAt(warlord, base.wideDamageCheckPos.x - 1.0f);
    static_cast<UnitMelee&>(warlord).SetDamageMeleeWide();
    // Still the one heal from the first strike: damage dealt to the base feeds no drain.
    EXPECT_EQ(sink.Count("heal"), 1);
}

TEST_F(BonusAbilityTest, ABombGoesOffWhenTheDeathClipEndsAndPushesTheEnemiesInReach) {
    BonusAbilityTableData& bomb = AbilityRow(eBonusAbility::BOMB);
    bomb.m_fAbilityValue2 = 2.0f;
    bomb.m_fAbilityValue3 = 150.0f;
    bomb.m_fAbilityValue4 = 1.5f;
    Play(PlayerWith(Json::array({"BOMB", "NONE", "NONE"})));
    Unit& peasant = Still(eUnitName::PEASANT, 5.0f);
    peasant.atk = 20;
    Unit& inside = StandingFoe(6.5f);
    Unit& outside = StandingFoe(7.5f);
    peasant.Damage(10000);
    // Checked before any frame is stepped: the killing blow itself must not set off the blast,
    // which is due by the time the unit returns to its pool.
    EXPECT_EQ(inside.iHp, 1000);
    StepUntil([&] { return peasant.isUseAble; }, 90);
    EXPECT_EQ(inside.iHp, 1000 - 30);
    EXPECT_TRUE(inside.isSkillActKnockBack);
    EXPECT_EQ(outside.iHp, 1000);
    EXPECT_EQ(sink.Count("effect Magic_hit_L"), 1);
    EXPECT_EQ(sink.Count("sound Range_greatmagicexpld_01"), 1);
    StepUntil([&] { return !inside.isSkillActKnockBack; }, 60);
    // The push carries the foe from 6.5 by 1.5 to 8.0; the small allowance covers float error from
    // moving in steps.
    EXPECT_GE(inside.Position().x, 8.0f - 1e-4f);
}

// The reach is measured to the base's wide damage point: 1.5 away is inside the 2.0 and costs the
// base 150 percent of 20, so 30, while 2.1 away costs nothing.
TEST_F(BonusAbilityTest, ABombInReachOfTheEnemyBaseHitsItToo) {
    BonusAbilityTableData& bomb = AbilityRow(eBonusAbility::BOMB);
    bomb.m_fAbilityValue2 = 2.0f;
    bomb.m_fAbilityValue3 = 150.0f;
    bomb.m_fAbilityValue4 = 1.5f;
    Play(PlayerWith(Json::array({"BOMB", "NONE", "NONE"})));
    Base& base = *Manager().scBaseEnemy;
    Unit& peasant = Still(eUnitName::PEASANT, base.wideDamageCheckPos.x - 1.5f);
    peasant.atk = 20;
    const int hp = base.hp();
    peasant.Damage(10000);
    StepUntil([&] { return peasant.isUseAble; }, 90);
    EXPECT_EQ(base.hp(), hp - 30);
    EXPECT_EQ(sink.Count("effect Magic_hit_L"), 1);
    // A tenth out of reach: untouched.
    Unit& again = Still(eUnitName::PEASANT, base.wideDamageCheckPos.x - 2.1f);
    again.atk = 20;
    again.Damage(10000);
    StepUntil([&] { return again.isUseAble; }, 90);
    EXPECT_EQ(base.hp(), hp - 30);
    // The second blast still plays its effect although it hit nothing, so the effect count alone
    // does not show that a bomb did damage.
    EXPECT_EQ(sink.Count("effect Magic_hit_L"), 2);
}

// The foe is given the three slots directly and the shock is made certain, so nothing but its side
// can hold the abilities back. The ally loses 10 from the test and 7 from one hit; a shock would
// add a second 7, and a blast would show in the repeated check after the foe's death.
TEST_F(BonusAbilityTest, EnemiesNeverDrainShockOrExplode) {
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue0 = 100.0f;
    Play(PlayerWith(Json::array({"NONE", "NONE", "NONE"})));
    Unit& ally = Still(eUnitName::PEASANT, 5.0f);
    ally.Damage(10);
    BattleUnitData data = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
    data.atk = 7;
    data.walkSpeed = 0.0f;
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, data);
    PlaceAt(foe, 6.0f);
    foe.SetBonunAbility({eBonusAbility::SHOCK_1, eBonusAbility::HP_DRAIN_1, eBonusAbility::BOMB});
    static_cast<UnitMelee&>(foe).SetDamageMelee();
    EXPECT_EQ(ally.iHp, ally.hpMax - 10 - 7);
    EXPECT_FALSE(ally.isSkillActStun);
    foe.Damage(10000);
    StepUntil([&] { return foe.isUseAble; }, 90);
    EXPECT_EQ(ally.iHp, ally.hpMax - 10 - 7);
    EXPECT_EQ(sink.Count("heal"), 0);
    EXPECT_EQ(sink.Count("effect Lightning"), 0);
}

// ---- Drain and shock on every attack kind ----

enum class Attack { MELEE, WIDE, GUN, ARROW, BURST };
// The attack of every attacker in these cases; a shock strikes again with the same figure.
constexpr int kAtkFigure = 25;
// TOWER is not a separate spawn: the shock test overwrites the unit type of an ordinary foe, and
// the attacker is placed as for UNIT.
enum class Target { UNIT, BASE, TOWER };

// One row of the drain and shock tables. Rows that aim at the base have no foes, so that nothing
// stands in for the target; the drain and shock tests read the last figure differently.
struct KindCase {
    // Becomes the suffix of the generated test name, so within a table it must be unique and made
    // of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    Attack attack;
    Target target;
    // Foes standing in reach; a wide strike and a burst hit them all.
    int foes;
    // What the attacker heals (drain) or what the target takes beyond the normal hits (shock).
    int figure;
};

// Five allied kinds with the same slots, one of each attack, and a way to make each strike once.
class BonusAttackTest : public BonusAbilityTest {
  protected:
    static constexpr int kAtk = kAtkFigure;

    // The switch has no default, so a compiler can warn when a new attack is left out; the return
    // after it covers values outside the enum.
    static eUnitName Kind(Attack attack) {
        switch (attack) {
            case Attack::MELEE:
                return eUnitName::PEASANT;
            case Attack::WIDE:
                return eUnitName::WARLORD;
            case Attack::GUN:
                return eUnitName::RIFLEMAN;
            case Attack::ARROW:
                return eUnitName::ARCHER;
            case Attack::BURST:
                return eUnitName::MAGE;
        }
        return eUnitName::NONE;
    }

    // The same slots go to all five kinds, and each kind is put in the party too, so any of them
    // can be summoned whichever case is running. A final "NONE" brings the party to six entries.
    void PlayWith(const Json& slots) {
        Json player = DefaultPlayer();
        Json units = Json::array();
        Json party = Json::array();
        for (Attack attack : {Attack::MELEE, Attack::WIDE, Attack::GUN, Attack::ARROW, Attack::BURST}) {
            const std::string name(EnumName(Kind(attack)));
            units.push_back(Json{{"name", name}, {"level", 30}, {"bonus", slots}});
            party.push_back(name);
        }
        party.push_back("NONE");
        player["units"] = units;
        player["party"] = party;
        Play(player);
    }

    // The attacker a step before its target (the enemy base's hit point, or the first foe at x 6).
    Unit& Attacker(const KindCase& c) {
        // A tower shares the foe's position, x 6. Shooters stand 3.0 away, within the attack range
        // of 4.5; the others stand 0.8 away, within the damage range of 0.9. A wide striker at 5.2
        // needs its larger range of 2.0 to take in the third foe at 6.6.
        const float targetX = c.target == Target::BASE ? Manager().scBaseEnemy->wideDamageCheckPos.x : 6.0f;
        const bool shoots = c.attack == Attack::GUN || c.attack == Attack::ARROW || c.attack == Attack::BURST;
        Unit& unit = Still(Kind(c.attack), targetX - (shoots ? 3.0f : 0.8f));
        unit.atk = kAtk;
        unit.atkRange = 4.5f;
        unit.dmgRange = 0.9f;
        if (c.attack == Attack::WIDE) unit.dmgRange = 2.0f;
        // The burst is forced on the unit here, whatever attack type its own data gives it. A
        // radius of 1.0 around the first foe at 6.0 also covers those at 6.3 and 6.6.
        if (c.attack == Attack::BURST) {
            unit.unitAtkType = eUnitAtkType::RANGEDWIDE;
            unit.dmgRange = 1.0f;
        }
        return unit;
    }

    // One swing or shot, resolved: a projectile is followed until it is back in its pool.
    void AttackOnce(Attack attack, Unit& unit) {
        switch (attack) {
            case Attack::MELEE:
            case Attack::WIDE:
            case Attack::GUN:
                Sees(unit);
                if (attack == Attack::MELEE) static_cast<UnitMelee&>(unit).SetDamageMelee();
                if (attack == Attack::WIDE) static_cast<UnitMelee&>(unit).SetDamageMeleeWide();
                if (attack == Attack::GUN) static_cast<UnitGun&>(unit).SetDamageGunRange();
                // The mask is open just for this call. Left open, the unit could attack again by
                // itself while the caller steps frames to watch a stun run out, and the hit counts
                // would be off.
                unit.targetLayerMask = 0;
                return;
            case Attack::ARROW:
            case Attack::BURST: {
                const eProjectileType type = attack == Attack::ARROW ? eProjectileType::ARROW_SMALL
                                                                     : eProjectileType::MAGIC_BALL_SMALL;
                static_cast<UnitRanged&>(unit).ShotProjectile(type);
                // Looked up after the shot, and by reference, so the wait below watches the pool
                // the shot was taken from. at() throws if there is no pool for this type.
                const auto& pool = Manager().dicProjectilePool.at(type);
                StepUntil(
                    [&] {
                        // One projectile still in use keeps the wait going, so the hit and what
                        // follows from it are over before the caller checks anything.
                        for (const ProjectileControl* projectile : pool)
                            if (!projectile->isUseAble) return false;
                        return true;
                    },
                    60);
                return;
            }
        }
    }

    // Adds up every hit logged for this unit. The space after the id keeps unit 1 from matching
    // unit 12. The search for the amount starts at index 7, past the space after "damage": in
    // "damage unit:12 25" it finds the space at 14 and reads 25.
    int DamageTo(const Unit& unit) const {
        int total = 0;
        for (const Event& event : sink.Matching("damage unit:" + std::to_string(unit.spawnId) + " "))
            total += std::stoi(event.text.substr(event.text.find(' ', 7) + 1));
        return total;
    }
};

// The fixture comes from BonusAttackTest, so the parameter is mixed in through the interface class
// instead of deriving from TestWithParam, which would bring in a second test base.
class BonusKindTest : public BonusAttackTest, public ::testing::WithParamInterface<KindCase> {};

// Empty on purpose: GoogleTest ties a value list to a suite name, so drain and shock need a
// fixture each to run on their own tables.
class DrainKindTest : public BonusKindTest {};

// The attacker is hurt by 200 before its hit points are noted, so a heal of up to 8 shows in full
// and is not cut off at the maximum.
TEST_P(DrainKindTest, HealsItsPercentOfWhatTheUnitsTookRoundedUp) {
    const KindCase& c = GetParam();
    PlayWith(Json::array({"HP_DRAIN_1", "NONE", "NONE"}));
    Unit& attacker = Attacker(c);
    attacker.Damage(200);
    for (int i = 0; i < c.foes; ++i) StandingFoe(6.0f + 0.3f * static_cast<float>(i));
    const int hp = attacker.iHp;
    AttackOnce(c.attack, attacker);
    EXPECT_EQ(attacker.iHp, hp + c.figure);
    // With the base as target there must be no heal event at all, not even one of 0. For several
    // foes struck at once the count stays at one.
    EXPECT_EQ(sink.Count("heal unit:" + std::to_string(attacker.spawnId) + " "), c.figure > 0 ? 1 : 0);
    EXPECT_EQ(sink.Count("effect HPDrain"), c.figure > 0 ? 1 : 0);
}

// Drain 10 % of an attack of 25: 2.5 rounds up to 3; three foes struck at once give 7.5, so 8.
INSTANTIATE_TEST_SUITE_P(Kinds, DrainKindTest,
                         ::testing::Values(KindCase{"melee", Attack::MELEE, Target::UNIT, 1, 3},
                                           KindCase{"meleeOnTheBase", Attack::MELEE, Target::BASE, 0, 0},
                                           KindCase{"wide", Attack::WIDE, Target::UNIT, 3, 8},
                                           KindCase{"gun", Attack::GUN, Target::UNIT, 1, 3},
                                           KindCase{"gunOnTheBase", Attack::GUN, Target::BASE, 0, 0},
                                           KindCase{"arrow", Attack::ARROW, Target::UNIT, 1, 3},
                                           KindCase{"arrowOnTheBase", Attack::ARROW, Target::BASE, 0, 0},
                                           KindCase{"burst", Attack::BURST, Target::UNIT, 3, 8},
                                           KindCase{"burstOnTheBase", Attack::BURST, Target::BASE, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fixture of its own, so that the shock table does not also run the drain test.
class ShockKindTest : public BonusKindTest {};

TEST_P(ShockKindTest, StrikesAgainWithTheAttackAndStunsForItsSeconds) {
    const KindCase& c = GetParam();
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue0 = 100.0f;
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue1 = 2.0f;
    PlayWith(Json::array({"SHOCK_1", "NONE", "NONE"}));
    Unit& attacker = Attacker(c);
    Base& base = *Manager().scBaseEnemy;
    const int baseHp = base.hp();
    std::vector<Unit*> foes;
    for (int i = 0; i < c.foes; ++i) foes.push_back(&StandingFoe(6.0f + 0.3f * static_cast<float>(i)));
    // Changed before the attack, so the hit already meets a tower.
    if (c.target == Target::TOWER) foes.front()->unitType = eUnitType::TOWER;
    AttackOnce(c.attack, attacker);
    // These cases end here because they have no foes, and the checks further down use
    // foes.front(), which needs at least one. The base loses 25 from the hit and 25 from the
    // shock.
    if (c.target == Target::BASE) {
        EXPECT_EQ(baseHp - base.hp(), kAtk + c.figure);
        EXPECT_EQ(sink.Count("effect Lightning"), 1);
        return;
    }
    // With foes in front the base must stay whole, and each foe gets one flash. Even when a burst
    // shocks three foes, each takes 50 in total: a shock strikes its own target and does not
    // spread to the neighbours.
    EXPECT_EQ(base.hp(), baseHp);
    EXPECT_EQ(sink.Count("effect Lightning"), c.foes);
    for (Unit* foe : foes) {
        SCOPED_TRACE(foe->spawnId);
        EXPECT_EQ(DamageTo(*foe), kAtk + c.figure);
        // A tower takes the second hit but is never stunned.
        EXPECT_EQ(foe->isSkillActStun, c.target != Target::TOWER);
    }
    // The two steps bracket the stun of 2 seconds: it must still hold after 1.8 and be gone after
    // 2.2. A tower reads false both times.
    Step(FramesFor(1.8f));
    EXPECT_EQ(foes.front()->isSkillActStun, c.target != Target::TOWER);
    Step(FramesFor(0.4f));
    EXPECT_FALSE(foes.front()->isSkillActStun);
}

// The last figure is the second hit, the full attack again and not a share of it, so it is the
// same for every attack and target.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShockKindTest,
    ::testing::Values(KindCase{"melee", Attack::MELEE, Target::UNIT, 1, kAtkFigure},
                      KindCase{"meleeOnATower", Attack::MELEE, Target::TOWER, 1, kAtkFigure},
                      KindCase{"meleeOnTheBase", Attack::MELEE, Target::BASE, 0, kAtkFigure},
                      KindCase{"wide", Attack::WIDE, Target::UNIT, 3, kAtkFigure},
                      KindCase{"wideOnTheBase", Attack::WIDE, Target::BASE, 0, kAtkFigure},
                      KindCase{"gun", Attack::GUN, Target::UNIT, 1, kAtkFigure},
                      KindCase{"gunOnTheBase", Attack::GUN, Target::BASE, 0, kAtkFigure},
                      KindCase{"arrow", Attack::ARROW, Target::UNIT, 1, kAtkFigure},
                      KindCase{"arrowOnTheBase", Attack::ARROW, Target::BASE, 0, kAtkFigure},
                      KindCase{"burst", Attack::BURST, Target::UNIT, 3, kAtkFigure},
                      KindCase{"burstOnTheBase", Attack::BURST, Target::BASE, 0, kAtkFigure}),
    [](const auto& info) { return std::string(info.param.name); });

// A row of the slot order test: which attack on which target, what sits in front of the shock, and
// how many shocks five attacks must then give.
struct WideCheckCase {
    const char* name;
    Attack attack;
    Target target;
    const char* first;  // the slot before the shock, whose chance never comes up
    int shocks;         // of five attacks
};

// Has its own parameter type, so it builds on BonusAttackTest directly and not on BonusKindTest.
class UnitWideCheckTest : public BonusAttackTest, public ::testing::WithParamInterface<WideCheckCase> {};

// A gun shot and an arrow on a base pass through the unit-wide check: a drain slot passes it at once and
// then every shock slot goes off, whatever its own chance. A hit that is checked per slot (an arrow on a
// unit, a sword) still rolls the shock's own chance.
TEST_P(UnitWideCheckTest, ADrainSlotMakesEveryCheckedShockCertain) {
    // A chance of -1 lies below any roll, so a shock that appears can have come only through the
    // unit-wide check. That makes the expected counts exactly 5 or 0, with no luck involved.
    const WideCheckCase& c = GetParam();
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue0 = -1.0f;
    PlayWith(Json::array({c.first, "SHOCK_1", "NONE"}));
    // Wraps the row as a KindCase so that Attacker can place the unit. The last figure is not read
    // in this test and stays 0.
    const KindCase kind{c.name, c.attack, c.target, c.target == Target::BASE ? 0 : 1, 0};
    Unit& attacker = Attacker(kind);
    Base& base = *Manager().scBaseEnemy;
    const int baseHp = base.hp();
    for (int i = 0; i < kind.foes; ++i) StandingFoe(6.0f);
    // Each attack is finished before the next begins. A foe takes at most ten hits of 25, so 250
    // of its 1000 hit points, and lives through all five.
    for (int shot = 0; shot < 5; ++shot) AttackOnce(c.attack, attacker);
    EXPECT_EQ(sink.Count("effect Lightning"), c.shocks);
    // Each shock on the base is a second hit of the attack.
    if (c.target == Target::BASE) {
        // With five shocks the base loses (5 + 5) * 25 = 250, with none 125.
        EXPECT_EQ(baseHp - base.hp(), (5 + c.shocks) * kAtkFigure);
    }
}

// The rows come as contrasts: drain in front of the shock gives five for a gun on either target
// and for an arrow on the base, but none for an arrow on a unit or a sword. A bomb, an attack
// raise or an empty slot in front opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnitWideCheckTest,
    ::testing::Values(WideCheckCase{"gunDrain", Attack::GUN, Target::UNIT, "HP_DRAIN_1", 5},
                      WideCheckCase{"gunOnTheBaseDrain", Attack::GUN, Target::BASE, "HP_DRAIN_1", 5},
                      WideCheckCase{"arrowOnTheBaseDrain", Attack::ARROW, Target::BASE, "HP_DRAIN_1", 5},
                      WideCheckCase{"gunBomb", Attack::GUN, Target::UNIT, "BOMB", 0},
                      WideCheckCase{"gunOnTheBaseNone", Attack::GUN, Target::BASE, "NONE", 0},
                      WideCheckCase{"arrowOnTheBaseAttack", Attack::ARROW, Target::BASE, "ATK_UP_1", 0},
                      WideCheckCase{"arrowOnAUnitDrain", Attack::ARROW, Target::UNIT, "HP_DRAIN_1", 0},
                      WideCheckCase{"meleeDrain", Attack::MELEE, Target::UNIT, "HP_DRAIN_1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battletest
