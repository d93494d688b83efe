#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// One unit kind, ally or enemy (table 0, "UnitTableData"), keyed by its name.
struct UnitTableData {
    std::int32_t m_nUnitIdx = 0;  // 500 or more: an enemy
    eUnitName m_eUnitName = eUnitName::NONE;
    eUnitType m_eUnitType = eUnitType::NORMAL;
    std::int32_t m_nCost = 0;
    float m_fCoolTime = 0.0f;
    std::int32_t m_nCountLimit = 0;  // 0: no limit on the field
    std::int32_t m_nBaseHp = 0;
    std::int32_t m_nBaseAtk = 0;
    std::int32_t m_nHpIncLv = 0;
    std::int32_t m_nAtkIncLv = 0;
    float m_nWalkSpeed = 0.0f;
    eUnitAtkType m_eUnitAtkType = eUnitAtkType::NONE;
    float m_nAtkRange = 0.0f;
    float m_nDmgRange = 0.0f;
    ePriceType m_ePriceTableType = ePriceType::NONE;
    float m_fLvUpPriceMulti = 0.0f;
    float m_fAtkAnimLength = 0.0f;
    eUnitSkill m_eSkillType = eUnitSkill::NONE;
    float m_fInvokeRate = 0.0f;
    float m_fInvokeRateIncLv = 0.0f;
    float m_fDuration = 0.0f;
    float m_fDurationIncLv = 0.0f;
    float m_fSkillValue = 0.0f;
    float m_fSkillValueIncLv = 0.0f;
    bool m_bSpawnLine = false;  // false: always spawns on the last line

    // Derived from the index and the attack animation length.
    eUnitTeam m_eUnitTeam = eUnitTeam::ALLIANCE;
    eUnitAtkSpd m_eAtkSpd = eUnitAtkSpd::NONE;

    static constexpr std::int32_t FIRST_ENEMY_INDEX = 500;

    // The speed class shown for an attack animation of this length; every bound is exclusive, so exactly
    // 2.5 s is SLOW, not VERYSLOW.
    static eUnitAtkSpd atkSpdString(float animLength);

    static UnitTableData Read(TableRowReader& row);
};
