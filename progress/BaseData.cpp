/*
 * Looks the level's row up once and copies its hit points if found.
 */
#include "progress/BaseData.h"

#include "data/TableDataManager.h"

BaseData::BaseData(std::int32_t level)
    : m_nBaseIndex(level), m_pBaseTableData(TableDataManager::Instance().get_BaseTableData(level)) {
    if (m_pBaseTableData != nullptr) m_nBaseHp = m_pBaseTableData->m_nBaseHp;
}
