#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// One bonus ability (table 11, "BonusAbilityTableData"), keyed by the ability. The rows come in
// eBonusAbility order, ATK_UP_1 to SHOCK_3, and their rates are the draw weights.
struct BonusAbilityTableData {
    std::int32_t m_nIndex = 0;
    eBonusAbility m_eBonusAbility = eBonusAbility::NONE;
    float m_fAbilityValue0 = 0.0f;
    float m_fAbilityValue1 = 0.0f;
    float m_fAbilityValue2 = 0.0f;
    float m_fAbilityValue3 = 0.0f;
    float m_fAbilityValue4 = 0.0f;
    std::int32_t m_nRate = 0;

    static BonusAbilityTableData Read(TableRowReader& row);
};
