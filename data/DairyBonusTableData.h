#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// One day of the daily bonus calendar (table 12, "DairyBonusTableData"), keyed by its index.
struct DairyBonusTableData {
    std::int32_t m_nIndex = 0;
    std::int32_t m_nSet = 0;   // calendar page
    std::int32_t m_nDays = 0;  // day number shown
    ePointType m_eDiaryBonusType = ePointType::NONE;
    std::int32_t m_nDiaryBonusAmount = 0;

    static DairyBonusTableData Read(TableRowReader& row);
};
