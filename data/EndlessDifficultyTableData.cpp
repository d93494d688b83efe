/*
 * Reads one difficulty's endless settings and expands its phase range into the list of stage
 * indexes to play.
 */
#include "data/EndlessDifficultyTableData.h"

#include <string>

#include "data/StageData.h"
#include "data/TableRowReader.h"

std::int32_t EndlessDifficultyTableData::PhaseStageIndex(std::int32_t phase) {
    // Phase 14 gives world 2, stage 3; the highest, 755, gives world 63, stage 12.
    return StageData(phase / 12 + 1, phase % 12 + 1).stageIndex();
}

EndlessDifficultyTableData EndlessDifficultyTableData::Read(TableRowReader& row) {
    EndlessDifficultyTableData d;
    d.m_eDungeonType = row.Enum<eDungeonType>("endlessDifficulty");
    row.NameRow("endlessDifficulty");
    d.m_nEndlessDifficultyIndex = row.Int("index");
    d.m_nScorePerMob = row.Int("scorePerMob");
    d.m_nScorePerBoss = row.Int("scorePerBoss");
    d.m_fCoinPerScore = row.Float("coinPerScore");
    d.m_nStartPhase = row.Int("startPhase");
    d.m_nEndPhase = row.Int("endPhase");
    d.m_fEnemySpawnSpd = row.Float("enemySpawnSpd");
    d.m_fSpawnSpdInc = row.Float("spawnSpdInc");
    d.m_fPhaseDelay = row.Float("phaseDelay");
    d.m_nEnemyLvAdded = row.Int("enemyLvAdded");
    d.m_fPhaseDelayDecrPerLoop = row.Float("phaseDelayDecrPerLoop");
    d.m_nEnemyLvIncPerLoop = row.Int("enemyLvIncPerLoop");

    const auto checkPhase = [&row](const char* key, std::int32_t phase) {
        if (phase < 0 || phase > MAX_PHASE)
            row.Fail(key, "phase " + std::to_string(phase) + " is outside 0 to " + std::to_string(MAX_PHASE));
    };
    // Both ends are checked before the loop, which bounds the list and keeps each world within its
    // six bits. A negative phase would also give a wrong stage: -1 % 12 + 1 is 0.
    checkPhase("startPhase", d.m_nStartPhase);
    checkPhase("endPhase", d.m_nEndPhase);
    // Phases 10 to 13 give stages 11 and 12 of world 1, then 1 and 2 of world 2. A start above the
    // end leaves the list empty.
    for (std::int32_t phase = d.m_nStartPhase; phase <= d.m_nEndPhase; ++phase)
        d.m_StageIndexList.push_back(PhaseStageIndex(phase));
    return d;
}
