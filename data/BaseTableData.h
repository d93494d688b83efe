#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// The player's base at one base level (table 4, "BaseTableData"), keyed by the level.
struct BaseTableData {
    std::int32_t m_nBaseIndex = 0;
    std::int32_t m_nBaseHp = 0;
    ePointType m_ePointType = ePointType::NONE;  // currency of the upgrade to this level
    std::int32_t m_nPriceAmount = 0;

    static BaseTableData Read(TableRowReader& row);
};
