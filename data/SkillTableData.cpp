/*
 * Builds one skill record from a table row, starting with the name that keys the table.
 */
#include "data/SkillTableData.h"

#include "data/TableRowReader.h"

SkillTableData SkillTableData::Read(TableRowReader& row) {
    SkillTableData d;
    d.m_eSkillName = row.Enum<eSkillName>("Name");
    row.NameRow("Name");
    d.m_nSkillIndex = row.Int("Index");
    d.m_fCoolTime = row.Float("CoolTime");
    d.m_fDuration = row.Float("Duration");
    d.m_fDurationIncLv = row.Float("DurationIncLv");
    d.m_fValue1 = row.Float("Value1");
    d.m_fValue1IncLv = row.Float("Value1IncLv");
    d.m_fValue2 = row.Float("Value2");
    d.m_fValue2IncLv = row.Float("Value2IncLv");
    // Read as ePriceType, a price curve; the price and recharge tables read their PriceType column
    // as a currency, ePointType.
    d.m_ePriceType = row.Enum<ePriceType>("PriceType");
    d.m_nLvUpPriceMulti = row.Int("LvUpPriceMulti");
    return d;
}
