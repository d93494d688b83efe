#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// One battle skill (table 6, "SkillTableData"), keyed by its name.
struct SkillTableData {
    std::int32_t m_nSkillIndex = 0;
    eSkillName m_eSkillName = eSkillName::NONE;
    float m_fCoolTime = 0.0f;  // seconds
    float m_fDuration = 0.0f;
    float m_fDurationIncLv = 0.0f;
    float m_fValue1 = 0.0f;
    float m_fValue1IncLv = 0.0f;
    float m_fValue2 = 0.0f;
    float m_fValue2IncLv = 0.0f;
    ePriceType m_ePriceType = ePriceType::NONE;  // price curve
    std::int32_t m_nLvUpPriceMulti = 0;          // an integer here, unlike the unit table's

    static SkillTableData Read(TableRowReader& row);
};
