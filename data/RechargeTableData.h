#pragma once
#include <cstdint>

#include "data/Enums.h"

class TableRowReader;

// The energy refill at one recharge level (table 5, "RechargeTableData"), keyed by the level.
struct RechargeTableData {
    std::int32_t m_nRechargeIndex = 0;
    float m_fRechargingTime = 0.0f;  // charge time handed to the energy gauge
    std::int32_t m_nMaxEnergy = 0;
    std::int32_t m_nRechargeLvUpCost = 0;  // energy the battle charges for raising the level to this one
    ePointType m_eUpgradePriceType = ePointType::NONE;  // currency of the lobby upgrade to this level
    std::int32_t m_nUpgradePrice = 0;

    static RechargeTableData Read(TableRowReader& row);
};
