/*
 * Splits a packed item integer into kind and number, and joins them back.
 */
#include "progress/ItemData.h"

#include "data/BITENUM.h"

ItemData::ItemData(std::int32_t packed, std::int64_t count)
    : m_eItemDBType(
          EnumFromValue<eItemDBType>(packed >> BITENUM::ITEMDBTYPE_BIT_SIZE).value_or(eItemDBType::NONE)),
      m_nItemID(packed & ((1 << BITENUM::ITEMDBTYPE_BIT_SIZE) - 1)),
      m_nItemCount(count) {}

std::int32_t ItemData::Pack(eItemDBType type, std::int32_t itemId) {
    // With 5 low bits, kind 2 and item 3 pack to 67.
    return (EnumToInt(type) << BITENUM::ITEMDBTYPE_BIT_SIZE) |
           (itemId & ((1 << BITENUM::ITEMDBTYPE_BIT_SIZE) - 1));
}
