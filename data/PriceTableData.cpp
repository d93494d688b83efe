/*
 * Builds one price record from a table row, passing NameRow its key column once that is read.
 */
#include "data/PriceTableData.h"

#include "data/TableRowReader.h"

PriceTableData PriceTableData::Read(TableRowReader& row) {
    PriceTableData d;
    d.m_nPriceIndex = row.Int("Index");
    row.NameRow("Index");
    d.m_ePriceType = row.Enum<ePointType>("PriceType");
    d.m_nBasePrice = row.Int("BasePrice");
    return d;
}
