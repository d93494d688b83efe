/*
 * Builds one shop row from the reader, field by field. The index is read first and handed to
 * NameRow, so that a failure in a later column can be reported with that row's index.
 */
#include "data/CoinJewelShopTableData.h"

#include "data/TableRowReader.h"

CoinJewelShopTableData CoinJewelShopTableData::Read(TableRowReader& row) {
    CoinJewelShopTableData d;
    d.m_nIndex = row.Int("index");
    row.NameRow("index");
    d.m_nOrder = row.Int("order");
    d.m_eShopType = row.Enum<eCashShopType>("shopType");
    d.m_sItemName = row.String("itemName");
    d.m_eAcquireType = row.Enum<ePointType>("acquireType");
    d.m_nAcquireAmount = row.Int("acquireAmount");
    d.m_nBonusAmount = row.Int("bonusAmount");
    d.m_eBonusProduct = row.Enum<eUnitName>("bonusProduct");
    d.m_ePaymentType = row.Enum<ePaymentType>("paymentType");
    d.m_nPriceJewel = row.Int("priceJewel");
    return d;
}
