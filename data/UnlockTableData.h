#pragma once
#include <cstdint>
#include <string>

#include "data/Enums.h"

class TableRowReader;

// One unlock (table 8, "UnlockTableData"): what the first clear of a stage, or an endless score,
// unlocks in a difficulty.
struct UnlockTableData {
    eDungeonType m_eDungeonType = eDungeonType::NONE;
    std::int32_t m_nStageIndex = 0;  // ENDLESS_STAGE_IDX for an endless-score unlock
    eBattleSettingType m_eBattleSettingType = eBattleSettingType::UNIT;
    std::string m_sName;               // a unit name for UNIT rows, a skill name for SKILL rows
    std::int32_t m_nEndlessScore = 0;  // best endless score required; 0 for none

    static UnlockTableData Read(TableRowReader& row);
};
