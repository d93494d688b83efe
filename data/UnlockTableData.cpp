/*
 * Fills one unlock record from a table row, one column per field, and returns it by value with
 * nothing derived.
 */
#include "data/UnlockTableData.h"

#include "data/TableRowReader.h"

UnlockTableData UnlockTableData::Read(TableRowReader& row) {
    UnlockTableData d;
    d.m_sName = row.String("Name");
    row.NameRow("Name");
    d.m_eDungeonType = row.Enum<eDungeonType>("Difficulty");
    d.m_nStageIndex = row.Int("StageIndex");
    d.m_eBattleSettingType = row.Enum<eBattleSettingType>("Type");
    d.m_nEndlessScore = row.Int("EndlessScore");
    return d;
}
