#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// The story-mode settings of one difficulty (table 9, "DifficultyTableData"), keyed by the difficulty.
struct DifficultyTableData {
    eDungeonType m_eDungeonType = eDungeonType::NONE;
    std::int32_t m_nDifficultyIndex = 0;
    float m_fStageRewardMulti = 0.0f;
    float m_fStarRewardMulti = 0.0f;
    std::int32_t m_nEnemyLvAdded = 0;  // added to every enemy level
    std::int32_t m_nEnemyBaseHpAdded = 0;

    static DifficultyTableData Read(TableRowReader& row);
};
