/*
 * Builds one unit record from a table row, reading the cells through the row reader and then
 * deriving two values that have no column: the team and the attack speed class. The derivation has
 * to stay after the reads, because it uses the index and the animation length they store.
 */
#include "data/UnitTableData.h"

#include "data/TableRowReader.h"

// Tests run from the longest bound down, so the first one exceeded decides: 1.7 fails 2.5 and 2.0,
// passes 1.5 and gives NORMAL. Lengths of 1.0 or less, including zero, end as VERYFAST.
eUnitAtkSpd UnitTableData::atkSpdString(float animLength) {
    if (animLength > 2.5f) return eUnitAtkSpd::VERYSLOW;
    if (animLength > 2.0f) return eUnitAtkSpd::SLOW;
    if (animLength > 1.5f) return eUnitAtkSpd::NORMAL;
    if (animLength > 1.0f) return eUnitAtkSpd::FAST;
    return eUnitAtkSpd::VERYFAST;
}

UnitTableData UnitTableData::Read(TableRowReader& row) {
    UnitTableData d;
    d.m_eUnitName = row.Enum<eUnitName>("name");
    row.NameRow("name");
    d.m_nUnitIdx = row.Int("index");
    d.m_eUnitType = row.Enum<eUnitType>("type");
    d.m_nCost = row.Int("cost");
    d.m_fCoolTime = row.Float("cooltime");
    d.m_nCountLimit = row.Int("countLimit");
    d.m_nBaseHp = row.Int("baseHp");
    d.m_nBaseAtk = row.Int("baseAtk");
    d.m_nHpIncLv = row.Int("hpIncLv");
    d.m_nAtkIncLv = row.Int("atkIncLv");
    d.m_nWalkSpeed = row.Float("walkSpeed");
    d.m_eUnitAtkType = row.Enum<eUnitAtkType>("atkType");
    d.m_nAtkRange = row.Float("atkRange");
    d.m_nDmgRange = row.Float("dmgRange");
    d.m_ePriceTableType = row.Enum<ePriceType>("priceTableType");
    d.m_fLvUpPriceMulti = row.Float("lvUpPriceMulti");
    d.m_fAtkAnimLength = row.Float("atkAnimLength");
    d.m_eSkillType = row.Enum<eUnitSkill>("skillType");
    d.m_fInvokeRate = row.Float("invokeRate");
    d.m_fInvokeRateIncLv = row.Float("invokeRateIncLv");
    d.m_fDuration = row.Float("duration");
    d.m_fDurationIncLv = row.Float("durationIncLv");
    d.m_fSkillValue = row.Float("skillValue");
    d.m_fSkillValueIncLv = row.Float("skillValueIncLv");
    d.m_bSpawnLine = row.Bool("spawnLine");

    // Index 499 is still ALLIANCE; 500 is the first ENEMY.
    d.m_eUnitTeam = d.m_nUnitIdx >= FIRST_ENEMY_INDEX ? eUnitTeam::ENEMY : eUnitTeam::ALLIANCE;
    d.m_eAtkSpd = atkSpdString(d.m_fAtkAnimLength);
    return d;
}
