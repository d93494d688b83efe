#include "data/BonusAbilityTableData.h"

#include "data/TableRowReader.h"

BonusAbilityTableData BonusAbilityTableData::Read(TableRowReader& row) {
    BonusAbilityTableData d;
    d.m_eBonusAbility = row.Enum<eBonusAbility>("abilityType");
    row.NameRow("abilityType");
    d.m_nIndex = row.Int("index");
    d.m_fAbilityValue0 = row.Float("abilityValue0");
    d.m_fAbilityValue1 = row.Float("abilityValue1");
    d.m_fAbilityValue2 = row.Float("abilityValue2");
    d.m_fAbilityValue3 = row.Float("abilityValue3");
    d.m_fAbilityValue4 = row.Float("abilityValue4");
    d.m_nRate = row.Int("rate");
    // A negative weight would make the cumulative draw list fall, and the draw would never reach the
    // abilities after it.
    if (d.m_nRate < 0) row.Fail("rate", "a draw weight cannot be negative, got " + std::to_string(d.m_nRate));
    return d;
}
