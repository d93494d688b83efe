#pragma once
#include <cstdint>

#include "data/Enums.h"

// One enemy entry of a wave: its kind, its level and the scaled seconds to wait after the previous
// spawn of the wave routine before it spawns.
struct WaveData {
    eUnitName unitName = eUnitName::NONE;
    std::int32_t unitLev = 0;
    float spawnDelay = 0.0f;
};
