#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// One world of one difficulty (table 1, "WorldTableData"), keyed by difficulty x 4096 + world x 64.
struct WorldTableData {
    std::int32_t m_nWorldIndex = 0;
    // Unpacked from the index.
    eDungeonType m_eDungeonType = eDungeonType::NONE;
    std::int32_t m_nWorldNum = 0;
    std::int32_t m_nSubDgnType = 0;  // always 0

    static WorldTableData Read(TableRowReader& row);
};
