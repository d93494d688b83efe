// Bonus abilities in battle: stat raises baked into new allied units, drain, shock and the death blast.
#include <gtest/gtest.h>

#include <string>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "battle/UnitMelee.h"
#include "data/BonusAbilityTableData.h"
#include "data/TableDataManager.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// The fixture's row of an ability, for a test to give it the figures it needs before the battle.
BonusAbilityTableData& AbilityRow(eBonusAbility ability) {
    return const_cast<BonusAbilityTableData&>(
        *TableDataManager::Instance().get_BonusAbilityTableData(ability));
}

class BonusAbilityTest : public BattleTest {
  protected:
    // PEASANT carries `peasant`, WARLORD `warlord`; GUARD none.
    static Json PlayerWith(Json peasant, Json warlord = Json::array({"NONE", "NONE", "NONE"})) {
        Json player = DefaultPlayer();
        player["units"] = Json::array({Json{{"name", "PEASANT"}, {"level", 30}, {"bonus", peasant}},
                                       Json{{"name", "GUARD"}, {"level", 1}},
                                       Json{{"name", "WARLORD"}, {"level", 30}, {"bonus", warlord}}});
        return player;
    }

    void Play(const Json& player) {
        StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
        StopWaves();
    }

    Unit& Still(eUnitName name, float x) {
        Unit& unit = Summon(name);
        PlaceAt(unit, x);
        unit.walkSpeedNow = 0.0f;
        unit.targetLayerMask = 0;
        return unit;
    }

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
    peasant.atk = 25;
    Manager().BonusAbilityApplyStat(peasant);
    EXPECT_EQ(peasant.atk, 31);
}

TEST_F(BonusAbilityTest, AUnitWithMoreHitPointsEntersFullAndTheRaiseIsBakedOncePerObject) {
    Play(PlayerWith(Json::array({"HP_UP_1", "NONE", "NONE"})));
    const int levelHp = 100 + 29 * 10;
    Unit& first = Summon(eUnitName::PEASANT);
    EXPECT_EQ(first.hpMax, levelHp + 39);
    EXPECT_EQ(first.iHp, first.hpMax);
    first.Damage(10000);
    StepUntil([&] { return first.isUseAble; }, 90);
    Unit& again = Summon(eUnitName::PEASANT);
    ASSERT_EQ(&again, &first);
    EXPECT_EQ(again.hpMax, levelHp + 39);
    // A second object made because the pool ran dry gets the same raise.
    Unit& second = Summon(eUnitName::PEASANT);
    ASSERT_NE(&second, &first);
    EXPECT_EQ(second.hpMax, levelHp + 39);
}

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
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue0 = 100.0f;
    AbilityRow(eBonusAbility::SHOCK_1).m_fAbilityValue1 = 2.0f;
    Play(PlayerWith(Json::array({"SHOCK_1", "NONE", "NONE"})));
    Unit& peasant = Still(eUnitName::PEASANT, 5.0f);
    Sees(peasant);
    peasant.atk = 30;
    Unit& foe = StandingFoe(6.0f);
    static_cast<UnitMelee&>(peasant).SetDamageMelee();
    EXPECT_EQ(foe.iHp, 1000 - 60);
    EXPECT_EQ(sink.Count("damage unit:" + std::to_string(foe.spawnId) + " 30"), 2);
    EXPECT_TRUE(foe.isSkillActStun);
    EXPECT_EQ(sink.Count("effect Lightning"), 1);
    foe.Damage(5000);
    Base& base = *Manager().scBaseEnemy;
    PlaceAt(peasant, base.wideDamageCheckPos.x - 0.8f);
    const int hp = base.hp();
    static_cast<UnitMelee&>(peasant).SetDamageMelee();
    EXPECT_EQ(base.hp(), hp - 60);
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
    for (Unit* foe : Manager().listSpawnUnitEnemy) foe->Damage(5000);
    Base& base = *Manager().scBaseEnemy;
    PlaceAt(warlord, base.wideDamageCheckPos.x - 1.0f);
    static_cast<UnitMelee&>(warlord).SetDamageMeleeWide();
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
    EXPECT_EQ(inside.iHp, 1000);
    StepUntil([&] { return peasant.isUseAble; }, 90);
    EXPECT_EQ(inside.iHp, 1000 - 30);
    EXPECT_TRUE(inside.isSkillActKnockBack);
    EXPECT_EQ(outside.iHp, 1000);
    EXPECT_EQ(sink.Count("effect Magic_hit_L"), 1);
    EXPECT_EQ(sink.Count("sound Range_greatmagicexpld_01"), 1);
    StepUntil([&] { return !inside.isSkillActKnockBack; }, 60);
    EXPECT_GE(inside.Position().x, 8.0f - 1e-4f);
}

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

}  // namespace
}  // namespace battletest
