#pragma once
#include <cstdint>

#include "data/RechargeTableData.h"

// The energy recharge at one level; no row for a level the recharge table lacks.
struct RechargeData {
    std::int32_t m_nRechargeIndex = 0;
    const RechargeTableData* m_pRechargeTableData = nullptr;

    explicit RechargeData(std::int32_t level);
};
