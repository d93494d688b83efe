/*
 * Checks how units and skills derive their values from the fixture tables and a level, how a unit
 * is handed to battle and stored as JSON, and how bonus abilities are drawn by weight. Expected
 * numbers are worked out from the table rows, so a change to the fixture rows changes them too.
 * The draw tests reload the tables with weights of their own through UseRates before they draw.
 */
#include "progress/UnitData.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/DataError.h"
#include "data/TableDataManager.h"
#include "engine/core/Random.h"
#include "progress/SkillData.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

class UnitDataTest : public lhtest::ProgressTest {
  protected:
    // Replaces the fixture's draw weights.
    void UseRates(const std::vector<int>& rates) {
        // The loaded tables are released first, so that the new weights replace the old rows
        // instead of meeting them.
        TableDataManager::releaseTableData();
        lhtest::LoadFixtureTables(rates);
    }
};

TEST_F(UnitDataTest, StatsFollowTheLevelInWholeAndSinglePrecisionSteps) {
    // The fixture row: hp 100 + 15 a level, attack 12 + 3, chance 5 + 0.1, duration 1.5 + 0.05, value 2 +
    // 0.3.
    struct Case {
        std::int32_t level;
        std::int32_t hp;
        std::int32_t atk;
    };
    // Growth counts from level 1, so level 10 has nine steps: 100 + 9 x 15 = 235 hp and 12 + 9 x 3
    // = 39 attack. Level 0 is not raised to 1 but lies one step below it, at 85 and 9.
    const Case cases[] = {{1, 100, 12}, {10, 235, 39}, {30, 535, 99}, {0, 85, 9}};
    for (const Case& c : cases) {
        const UnitData unit(eUnitName::GUARD, c.level, UnitData::Slots{});
        const float n = static_cast<float>(c.level - 1);
        EXPECT_EQ(unit.hpMax(), c.hp) << c.level;
        EXPECT_EQ(unit.atk(), c.atk) << c.level;
        // Bit for bit the single-precision sums, not a double computation rounded afterwards.
        EXPECT_EQ(unit.invokeRate(), 5.0f + 0.1f * n) << c.level;
        EXPECT_EQ(unit.duration(), 1.5f + 0.05f * n) << c.level;
        EXPECT_EQ(unit.skTemp(), 2.0f + 0.3f * n) << c.level;
        EXPECT_EQ(unit.m_fWalkSpeed, 1.25f);
        EXPECT_EQ(unit.m_fAtkRange, 0.75f);
    }
    EXPECT_EQ(UnitData(eUnitName::GUARD, 30, UnitData::Slots{}).invokeRate(), 5.0f + 0.1f * 29.0f);
    // Guards the comparisons above: at level 30 single and double precision really give different
    // results, so exact equality can tell them apart.
    EXPECT_NE(static_cast<double>(5.0f + 0.1f * 29.0f), 5.0 + 0.1 * 29.0);
}

TEST_F(UnitDataTest, SkillValuesFollowTheLevel) {
    // Level 11 is ten steps above level 1, which gives a duration of 4, a first value of 100 and a
    // second of 3.5.
    const SkillData skill(eSkillName::WHIRLWIND, 11);
    EXPECT_EQ(skill.coolTime(), 20.0f);
    EXPECT_EQ(skill.duration(), 3.0f + 0.1f * 10.0f);
    EXPECT_EQ(skill.value1(), 50.0f + 5.0f * 10.0f);
    EXPECT_EQ(skill.value2(), 1.0f + 0.25f * 10.0f);
    EXPECT_EQ(SkillData(Json::parse(R"({"SkillName":"WHIRLWIND"})")).skillLv(), 0)
        << "a missing level reads as 0";
}

TEST_F(UnitDataTest, BattleRecordCarriesTheStatsAndSlots) {
    // Level 5 is four steps: 100 + 60 = 160 hp and 12 + 12 = 24 attack. The empty slot in the
    // middle must stay where it is, not be closed up.
    const UnitData unit(eUnitName::PEASANT, 5,
                        UnitData::Slots{eBonusAbility::BOMB, eBonusAbility::NONE, eBonusAbility::SHOCK_2});
    const BattleUnitData battle = unit.battleUnitData();
    EXPECT_EQ(battle.unitTeam, eUnitTeam::ALLIANCE);
    EXPECT_EQ(battle.unitType, eUnitType::NORMAL);
    EXPECT_EQ(battle.hpMax, 160);
    EXPECT_EQ(battle.atk, 24);
    EXPECT_EQ(battle.walkSpeed, 1.25f);
    EXPECT_EQ(battle.unitAtkType, eUnitAtkType::MELEE);
    EXPECT_EQ(battle.atkRange, 0.75f);
    EXPECT_EQ(battle.dmgRange, 0.5f);
    EXPECT_EQ(battle.unitSkill, eUnitSkill::STUN);
    EXPECT_EQ(battle.skPersent, unit.invokeRate());
    EXPECT_EQ(battle.skDuration, unit.duration());
    EXPECT_EQ(battle.skTemp, unit.skTemp());
    EXPECT_EQ(battle.bonusAbility, unit.bonusAbility());

    // With a number in third place the constructor takes a delay instead of slots, and all slots
    // stay empty.
    const UnitData enemy(eUnitName::SKELETONPAWN, 3, 1.5f);
    EXPECT_EQ(enemy.battleUnitData().unitTeam, eUnitTeam::ENEMY);
    EXPECT_EQ(enemy.m_fSpwanDelay, 1.5f);
    EXPECT_EQ(enemy.bonusAbility(), UnitData::Slots{});
}

TEST_F(UnitDataTest, StoredFormsReadAndWriteBack) {
    // A single name and a single number are accepted in place of the lists and stand for all three
    // slots.
    const UnitData first(
        Json::parse(R"({"UnitName":"PEASANT","UnitLv":1,"BonusAbility":"NONE","BonusAbilityLock":0})"));
    EXPECT_EQ(first.bonusAbility(), UnitData::Slots{});
    EXPECT_EQ(first.bonusAbilityLock(), (UnitData::Locks{false, false, false}));
    // Compared as text, so the field order counts as well. Whatever form was read, three-element
    // lists are written.
    EXPECT_EQ(
        first.toJson().dump(),
        R"({"UnitName":"PEASANT","UnitLv":1,"BonusAbility":["NONE","NONE","NONE"],"BonusAbilityLock":[false,false,false]})");

    const UnitData full(Json::parse(
        R"({"UnitName":"GUARD","UnitLv":14,"BonusAbility":["HP_UP_3","NONE","NONE"],"BonusAbilityLock":[true,false,false]})"));
    EXPECT_EQ(
        full.toJson().dump(),
        R"({"UnitName":"GUARD","UnitLv":14,"BonusAbility":["HP_UP_3","NONE","NONE"],"BonusAbilityLock":[true,false,false]})");

    // A list must be complete: one entry is refused, although a single name without a list is
    // accepted.
    EXPECT_THROW(UnitData(Json::parse(R"({"UnitName":"GUARD","UnitLv":2,"BonusAbility":["BOMB"]})")),
                 DataError);

    UnitData switched = full;
    // Only the name is given, so level 14 stays and the stats are worked out for the new unit: 100
    // + 13 x 15 = 295.
    switched.updateUnitData(Json::parse(R"({"UnitName":"PEASANT"})"));
    EXPECT_EQ(switched.unitName(), eUnitName::PEASANT);
    EXPECT_EQ(switched.level(), 14);
    EXPECT_EQ(switched.hpMax(), 100 + 13 * 15);
}

TEST_F(UnitDataTest, ADrawNeverGivesBackThePreviousAbility) {
    // Every draw lands on SHOCK_3: a slot holding it moves on to ATK_UP_1.
    UseRates(lhtest::OnlyAbility(20));
    EXPECT_EQ(UnitData::drawBonusAbility(eBonusAbility::NONE), eBonusAbility::SHOCK_3);
    // SHOCK_3 is the last of the twenty abilities; moving on from it wraps to the first one and
    // skips NONE.
    EXPECT_EQ(UnitData::drawBonusAbility(eBonusAbility::SHOCK_3), eBonusAbility::ATK_UP_1);
    // Every draw lands on ATK_UP_1: a slot holding it moves on to ATK_UP_2.
    UseRates(lhtest::OnlyAbility(1));
    EXPECT_EQ(UnitData::drawBonusAbility(eBonusAbility::HP_UP_1), eBonusAbility::ATK_UP_1);
    EXPECT_EQ(UnitData::drawBonusAbility(eBonusAbility::ATK_UP_1), eBonusAbility::ATK_UP_2);

    UnitData unit(eUnitName::PEASANT, 10, UnitData::Slots{eBonusAbility::ATK_UP_1});
    unit.resetBonusAbility(0);
    EXPECT_EQ(unit.bonusAbility()[0], eBonusAbility::ATK_UP_2);
    // Slots are numbered 0 to 2, so 3 addresses none of them and the call changes nothing.
    unit.resetBonusAbility(3);
    EXPECT_EQ(unit.bonusAbility(), (UnitData::Slots{eBonusAbility::ATK_UP_2}));
}

TEST_F(UnitDataTest, DrawsFollowTheWeights) {
    // Weights 1..20: ability k is drawn with r in (sum of 1..k-1, sum of 1..k], r from 1 to 209.
    std::vector<int> rates;
    for (int k = 1; k <= 20; ++k) rates.push_back(k);
    UseRates(rates);
    // A fixed seed gives the same counts on each run, so the tolerances below cannot fail by
    // chance.
    engine::Random::Instance().Seed(99);
    std::map<int, int> counts;
    constexpr int kDraws = 21000;
    for (int i = 0; i < kDraws; ++i) ++counts[EnumToInt(UnitData::drawBonusAbility(eBonusAbility::NONE))];
    // Checked before the subscripts below, which would add an entry for an ability that was never
    // drawn.
    EXPECT_EQ(counts.size(), 20u);
    EXPECT_EQ(counts.count(0), 0u);
    // The total (210) is never drawn, so SHOCK_3 has 19 of the 209 draws, not 20 of 210.
    EXPECT_NEAR(counts[20] / static_cast<double>(kDraws), 19.0 / 209.0, 0.01);
    // The weights 1 to 9 add up to 45, so ability 10 is drawn for r from 46 to 55, ten of the 209
    // values.
    EXPECT_NEAR(counts[10] / static_cast<double>(kDraws), 10.0 / 209.0, 0.01);
    // The tolerance is tighter because the expected share is only about 0.005, some 100 draws;
    // with 0.01 an ability that never came up would pass.
    EXPECT_NEAR(counts[1] / static_cast<double>(kDraws), 1.0 / 209.0, 0.003);
}

}  // namespace
