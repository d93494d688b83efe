#pragma once
#include <cstdint>
#include <vector>

#include "data/Enums.h"

class TableRowReader;

// The enemy waves of one stage (table 3, "WaveTableData0" to "4"), keyed by the stage index. Entry i of
// the three lists is one enemy: its kind, its level and the delay before it spawns.
struct WaveTableData {
    std::int32_t m_nWaveIndex = 0;
    std::vector<eUnitName> m_eMonName;
    std::vector<std::int32_t> m_nMonLev;
    std::vector<float> m_fSpawnDelay;  // seconds

    static WaveTableData Read(TableRowReader& row);
};
