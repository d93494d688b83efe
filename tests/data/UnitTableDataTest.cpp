/*
 * Checks how one JSON row becomes a UnitTableData, both for fields copied from the row and for
 * those worked out from it. The team follows from the unit index and the attack speed class from
 * the attack length. Rows come from the shared fixture and pass through a TableRowReader.
 */
#include "data/UnitTableData.h"

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/TableRowReader.h"

namespace {

// The table name and row number only label the reader; the values come from json.
UnitTableData Read(const tablefixture::Json& json) {
    TableRowReader row("JsonData/UnitTableData", 0, json);
    return UnitTableData::Read(row);
}

}  // namespace

TEST(UnitTableDataTest, AttackSpeedClassHasExclusiveBounds) {
    const struct {
        float length;
        eUnitAtkSpd expected;
    } cases[] = {{3.0f, eUnitAtkSpd::VERYSLOW}, {2.51f, eUnitAtkSpd::VERYSLOW}, {2.5f, eUnitAtkSpd::SLOW},
                 {2.01f, eUnitAtkSpd::SLOW},    {2.0f, eUnitAtkSpd::NORMAL},    {1.5f, eUnitAtkSpd::FAST},
                 {1.01f, eUnitAtkSpd::FAST},    {1.0f, eUnitAtkSpd::VERYFAST},  {0.5f, eUnitAtkSpd::VERYFAST},
                 {0.0f, eUnitAtkSpd::VERYFAST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(UnitTableData::atkSpdString(c.length), c.expected);
        // Repeats the case through a whole row, so the field must agree with the function.
        EXPECT_EQ(Read(tablefixture::UnitRow("ARCHER", 4, c.length)).m_eAtkSpd, c.expected);
    }
}

TEST(UnitTableDataTest, IndexFiveHundredAndUpIsAnEnemy) {
    EXPECT_EQ(Read(tablefixture::UnitRow("DESTROYER", 499)).m_eUnitTeam, eUnitTeam::ALLIANCE);
    EXPECT_EQ(Read(tablefixture::UnitRow("SKELETONPAWN", 500)).m_eUnitTeam, eUnitTeam::ENEMY);
    EXPECT_EQ(Read(tablefixture::UnitRow("FROSTTOWER", 530)).m_eUnitTeam, eUnitTeam::ENEMY);
}

TEST(UnitTableDataTest, ReadsEveryFieldInItsForm) {
    // Starts from a complete fixture row; fields not overwritten below, such as the cool time of
    // 3.5, keep the fixture's values.
    auto json = tablefixture::UnitRow("ARCHER", 4);
    json["cost"] = "15";
    json["countLimit"] = 2.5;  // rounds half to even
    json["walkSpeed"] = "1.25";
    json["atkType"] = "RANGED";
    json["priceTableType"] = "SPECIAL";
    json["skillType"] = "KNOCKBACK";
    json["spawnLine"] = "False";
    const UnitTableData d = Read(json);
    EXPECT_EQ(d.m_nUnitIdx, 4);
    EXPECT_EQ(d.m_eUnitName, eUnitName::ARCHER);
    EXPECT_EQ(d.m_nCost, 15);
    EXPECT_EQ(d.m_nCountLimit, 2);
    EXPECT_FLOAT_EQ(d.m_fCoolTime, 3.5f);
    EXPECT_EQ(d.m_nBaseHp, 100);
    EXPECT_EQ(d.m_nAtkIncLv, 2);
    EXPECT_FLOAT_EQ(d.m_nWalkSpeed, 1.25f);
    EXPECT_EQ(d.m_eUnitAtkType, eUnitAtkType::RANGED);
    EXPECT_EQ(d.m_ePriceTableType, ePriceType::SPECIAL);
    EXPECT_FLOAT_EQ(d.m_fLvUpPriceMulti, 1.5f);
    EXPECT_EQ(d.m_eSkillType, eUnitSkill::KNOCKBACK);
    EXPECT_FALSE(d.m_bSpawnLine);
}
