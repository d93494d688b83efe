#pragma once
#include <cstdint>

#include "data/Enums.h"

// What one purchase costs: a currency and an amount.
struct GoodsPrice {
    ePointType m_ePointType = ePointType::NONE;
    std::int64_t m_nAmount = 0;

    bool operator==(const GoodsPrice&) const = default;
};
