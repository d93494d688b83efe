#pragma once
#include <cstdint>

#include "data/Enums.h"

// An item and its count, named by one packed integer: the kind above a 5-bit item number.
struct ItemData {
    eItemDBType m_eItemDBType = eItemDBType::NONE;
    std::int32_t m_nItemID = 0;
    std::int64_t m_nItemCount = 0;

    ItemData() = default;
    // A packed kind that eItemDBType does not declare reads as NONE.
    ItemData(std::int32_t packed, std::int64_t count);

    // The packed form of a kind and an item number.
    static std::int32_t Pack(eItemDBType type, std::int32_t itemId);
};
