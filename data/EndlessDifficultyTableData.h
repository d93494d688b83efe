#pragma once
#include <cstdint>
#include <vector>

#include "data/Enums.h"

class TableRowReader;

// The endless-mode settings of one difficulty (table 10, "EndlessDifficultyTableData"), keyed by the
// difficulty.
struct EndlessDifficultyTableData {
    std::int32_t m_nEndlessDifficultyIndex = 0;
    eDungeonType m_eDungeonType = eDungeonType::NONE;
    std::int32_t m_nScorePerMob = 0;
    std::int32_t m_nScorePerBoss = 0;
    float m_fCoinPerScore = 0.0f;
    std::int32_t m_nStartPhase = 0;  // phases count from 0
    std::int32_t m_nEndPhase = 0;    // inclusive
    float m_fEnemySpawnSpd = 0.0f;
    float m_fSpawnSpdInc = 0.0f;
    float m_fPhaseDelay = 0.0f;
    std::int32_t m_nEnemyLvAdded = 0;
    float m_fPhaseDelayDecrPerLoop = 0.0f;
    std::int32_t m_nEnemyLvIncPerLoop = 0;

    // The story stages whose waves the phases play, one per phase from start to end.
    std::vector<std::int32_t> m_StageIndexList;

    // Phase p plays stage p mod 12 + 1 of world p / 12 + 1. The world must fit the stage index's six
    // world bits, which bounds the phases.
    static constexpr std::int32_t MAX_PHASE = 62 * 12 + 11;
    static std::int32_t PhaseStageIndex(std::int32_t phase);

    static EndlessDifficultyTableData Read(TableRowReader& row);
};
