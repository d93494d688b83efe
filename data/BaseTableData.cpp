/*
 * Builds one base-level entry from a table row; the index is read first, and NameRow then refers
 * to it.
 */
#include "data/BaseTableData.h"

#include "data/TableRowReader.h"

BaseTableData BaseTableData::Read(TableRowReader& row) {
    BaseTableData d;
    d.m_nBaseIndex = row.Int("BaseIndex");
    row.NameRow("BaseIndex");
    d.m_nBaseHp = row.Int("BaseHp");
    d.m_ePointType = row.Enum<ePointType>("PriceType");
    d.m_nPriceAmount = row.Int("PriceAmount");
    return d;
}
