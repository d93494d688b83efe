#pragma once
#include <cstdint>
#include <string>

#include "data/Enums.h"

class TableRowReader;

// One row of the coin and jewel shop screen (table 13, "CoinJewelShopTableData"), keyed by its index.
struct CoinJewelShopTableData {
    std::int32_t m_nIndex = 0;
    std::int32_t m_nOrder = 0;  // display order
    eCashShopType m_eShopType = eCashShopType::JEWELSHOP;
    std::string m_sItemName;  // row identifier
    ePointType m_eAcquireType = ePointType::NONE;
    std::int32_t m_nAcquireAmount = 0;
    std::int32_t m_nBonusAmount = 0;  // negative: no bonus
    eUnitName m_eBonusProduct = eUnitName::NONE;
    ePaymentType m_ePaymentType = ePaymentType::JEWEL;
    std::int32_t m_nPriceJewel = 0;

    // The row paid for by watching a rewarded advert.
    static constexpr const char* REWARD_ADS_ITEM_NAME = "jewel_20_ads";

    static CoinJewelShopTableData Read(TableRowReader& row);
};
