#pragma once
#include <cstdint>

#include "data/BaseTableData.h"

// The player's base at one level. A level the base table lacks has no row and 0 hit points; the
// upgrade offers never reach one.
struct BaseData {
    std::int32_t m_nBaseIndex = 0;
    std::int32_t m_nBaseHp = 0;
    const BaseTableData* m_pBaseTableData = nullptr;

    explicit BaseData(std::int32_t level);
};
