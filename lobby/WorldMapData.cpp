/*
 * Keeps the marked stage's index and its table record in step.
 */
#include "lobby/WorldMapData.h"

#include "data/TableDataManager.h"

void WorldUIData::SetMarkStage(std::int32_t stageIndex) {
    m_nMarkStageIdx = stageIndex;
    m_pMarkStgTableData = TableDataManager::Instance().get_StageTableData(stageIndex);
}
