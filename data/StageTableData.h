#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "data/StageData.h"

class TableRowReader;

// One stage (table 2, "StageTableData"), keyed by its stage index. An endless-mode row (index above
// 4480) carries only its index: every other field stays empty and it has no stage position.
struct StageTableData {
    std::int32_t m_nStageIndex = 0;
    float m_fStageRewardCoin = 0.0f;
    std::vector<std::string> m_sStarRewardType;  // currency of the 1st, 2nd and 3rd star: "COIN" or "JEWEL"
    std::vector<float> m_fStarRewardAmount;
    std::int32_t m_nEnemyBaseLv = 0;
    std::int32_t m_nEnemyBaseHp = 0;
    eUnitName m_eTower = eUnitName::NONE;
    std::int32_t m_nTowerLv = 0;
    std::vector<eUnitName> m_eBoss;               // in order of appearance
    std::vector<std::int32_t> m_nBossLv;          // one per boss
    std::vector<std::int32_t> m_nBossSpawnPerHp;  // enemy base hit-point threshold, one per boss
    std::string m_sBGTheme;
    float m_fStageScale = 0.0f;  // battlefield width in world units
    std::vector<eUnitName> m_eMonName;

    // The world and stage of a story row; empty for an endless-mode row.
    std::optional<StageData> m_StageData;

    // Rows above this index belong to endless mode.
    static constexpr std::int32_t ENDLESS_ROWS_ABOVE = 4480;
    bool IsEndless() const { return m_nStageIndex > ENDLESS_ROWS_ABOVE; }

    static StageTableData Read(TableRowReader& row);
};
