/*
 * Converts between a world and stage pair and the single integer that packs both into bit fields,
 * and derives the star-record and world-table keys.
 */
#include "data/StageData.h"

#include "data/BITENUM.h"

namespace {

constexpr std::int32_t kNormalBits = EnumToInt(eDungeonType::NORMAL) << BITENUM::STGIDX_MOVE_DGNTP;

}  // namespace

StageData::StageData(std::int32_t worldNum, std::int32_t stageNum)
    : m_nWorldNum(worldNum),
      m_nStageNum(stageNum),
      m_nStageIndex(stageNum + (worldNum << BITENUM::STGIDX_MOVE_NUM) + kNormalBits),
      m_nWorldIndex(worldNum << BITENUM::STGIDX_MOVE_NUM) {}

// 4226 unpacks to world 2, stage 2 and world index 128; m_nStageIndex keeps the index as given,
// difficulty bits included.
StageData::StageData(std::int32_t stageIndex)
    : m_nWorldNum((stageIndex >> BITENUM::STGIDX_MOVE_NUM) & BITENUM::STGIDX_BIT_NUM),
      m_nStageNum(stageIndex & BITENUM::STGIDX_BIT_NUM),
      m_nStageIndex(stageIndex),
      m_nWorldIndex(m_nWorldNum << BITENUM::STGIDX_MOVE_NUM) {}

std::int32_t StageData::StarKey(std::int32_t stageIndex, eDungeonType difficulty) {
    // The index already holds NORMAL, so only the difference is added: 4161 on HARD gives 4161 +
    // 4096 = 8257.
    return stageIndex + (EnumToInt(difficulty) - 1) * (1 << BITENUM::STGIDX_MOVE_DGNTP);
}

std::int32_t StageData::WorldKey(eDungeonType difficulty, std::int32_t worldNum) {
    return EnumToInt(difficulty) * (1 << BITENUM::STGIDX_MOVE_DGNTP) +
           worldNum * (1 << BITENUM::STGIDX_MOVE_NUM);
}
