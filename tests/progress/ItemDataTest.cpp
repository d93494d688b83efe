#include "progress/ItemData.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemDataTest, UnpacksTheKindAboveFiveBitsOfItemNumber) {
    const ItemData coins(ItemData::Pack(eItemDBType::MONEY, 2), 5'000'000'000LL);
    EXPECT_EQ(coins.m_eItemDBType, eItemDBType::MONEY);
    EXPECT_EQ(coins.m_nItemID, 2);
    EXPECT_EQ(coins.m_nItemCount, 5'000'000'000LL);
    EXPECT_EQ(ItemData::Pack(eItemDBType::MONEY, 2), 34);

    const ItemData jewels(33, 10);
    EXPECT_EQ(jewels.m_eItemDBType, eItemDBType::MONEY);
    EXPECT_EQ(jewels.m_nItemID, 1);
    // Item numbers have five bits; a kind the game does not know reads as NONE.
    EXPECT_EQ(ItemData(31, 1).m_nItemID, 31);
    EXPECT_EQ(ItemData(31, 1).m_eItemDBType, eItemDBType::NONE);
    EXPECT_EQ(ItemData(5 << 5, 1).m_eItemDBType, eItemDBType::NONE);
}

}  // namespace
