/*
 * Looks the level's row up once and keeps pointer and level.
 */
#include "progress/RechargeData.h"

#include "data/TableDataManager.h"

RechargeData::RechargeData(std::int32_t level)
    : m_nRechargeIndex(level),
      m_pRechargeTableData(TableDataManager::Instance().get_RechargeTableData(level)) {}
