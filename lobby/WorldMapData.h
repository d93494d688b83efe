#pragma once
#include <cstdint>

#include "data/Enums.h"

struct StageTableData;

// What the world map shows (GameData::WorldUIData): the difficulty and world on screen, the stage the
// lobby's play button aimed at, and a marked stage with its table record.
struct WorldUIData {
    eDungeonType m_eDungeonType = eDungeonType::NORMAL;
    // 1 to 5; ENDLESS_WORLD_NUM for an endless run.
    std::int32_t m_nWorldNum = 1;
    std::int32_t m_nStageNum = 0;
    std::int32_t m_nMarkStageIdx = 0;
    const StageTableData* m_pMarkStgTableData = nullptr;

    WorldUIData(eDungeonType type, std::int32_t world) : m_eDungeonType(type), m_nWorldNum(world) {}
    WorldUIData(eDungeonType type, std::int32_t world, std::int32_t stageNum)
        : m_eDungeonType(type), m_nWorldNum(world), m_nStageNum(stageNum) {}

    // Marks a stage and looks its record up (nullptr when the tables have none).
    void SetMarkStage(std::int32_t stageIndex);
};
