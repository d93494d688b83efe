#pragma once
#include <cstdint>

#include "data/BITENUM.h"
#include "data/Enums.h"

class TableRowReader;

// One price (table 7, "PriceTableData"), keyed by level + price curve x 32.
struct PriceTableData {
    std::int32_t m_nPriceIndex = 0;
    ePointType m_ePriceType = ePointType::NONE;  // the currency
    std::int32_t m_nBasePrice = 0;

    // The price index of a level on a price curve.
    static constexpr std::int32_t PriceIndex(std::int32_t level, ePriceType curve) {
        return level + (EnumToInt(curve) << BITENUM::PRICETYPE_MOVE_NUM);
    }

    static PriceTableData Read(TableRowReader& row);
};
