/*
 * Fills one calendar day from a table row, naming the row by its index before the remaining
 * columns are read.
 */
#include "data/DairyBonusTableData.h"

#include "data/TableRowReader.h"

DairyBonusTableData DairyBonusTableData::Read(TableRowReader& row) {
    DairyBonusTableData d;
    d.m_nIndex = row.Int("index");
    row.NameRow("index");
    d.m_nSet = row.Int("set");
    d.m_nDays = row.Int("days");
    d.m_eDiaryBonusType = row.Enum<ePointType>("diaryBonusType");
    d.m_nDiaryBonusAmount = row.Int("diaryBonusAmount");
    return d;
}
