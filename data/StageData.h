#pragma once
#include <cstdint>

#include "data/Enums.h"

// One stage position, unpacked from or packed into its stage index (BITENUM). Stage indexes always use
// the NORMAL layout (4096 + world x 64 + stage); the difficulty travels beside them.
struct StageData {
    eDungeonType m_DungeonType = eDungeonType::NONE;
    std::int32_t m_nWorldNum = 0;
    std::int32_t m_nStageNum = 0;
    std::int32_t m_nStageIndex = 0;
    std::int32_t m_nWorldIndex = 0;

    StageData(std::int32_t worldNum, std::int32_t stageNum);
    // The difficulty bits of the index are ignored.
    explicit StageData(std::int32_t stageIndex);

    std::int32_t worldNum() const { return m_nWorldNum; }
    std::int32_t stageNum() const { return m_nStageNum; }
    std::int32_t worldIndex() const { return m_nWorldIndex; }
    std::int32_t stageIndex() const { return m_nStageIndex; }

    // The key of a stage in the star record: the real difficulty goes into bits 12 and up, so that one
    // map holds every difficulty (world 1 stage 1 is 4161 on NORMAL, 8257 on HARD, 12353 on HELL).
    static std::int32_t StarKey(std::int32_t stageIndex, eDungeonType difficulty);
    // The key of a world in the world table: difficulty x 4096 + world x 64.
    static std::int32_t WorldKey(eDungeonType difficulty, std::int32_t worldNum);

    bool operator==(const StageData&) const = default;
};
