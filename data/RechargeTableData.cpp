/*
 * Builds one recharge level's record from a table row, taking the key column first and handing its
 * name to NameRow before the other columns.
 */
#include "data/RechargeTableData.h"

#include "data/TableRowReader.h"

RechargeTableData RechargeTableData::Read(TableRowReader& row) {
    RechargeTableData d;
    d.m_nRechargeIndex = row.Int("RechargeIndex");
    row.NameRow("RechargeIndex");
    d.m_fRechargingTime = row.Float("Time");
    d.m_nMaxEnergy = row.Int("MaxEnergy");
    d.m_nRechargeLvUpCost = row.Int("LvUpCost");
    d.m_eUpgradePriceType = row.Enum<ePointType>("PriceType");
    d.m_nUpgradePrice = row.Int("UpgradePrice");
    return d;
}
