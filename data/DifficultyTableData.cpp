/*
 * Reads one difficulty's story settings from a table row; the difficulty itself is the key and is
 * read first, so it can identify the row in later errors.
 */
#include "data/DifficultyTableData.h"

#include "data/TableRowReader.h"

DifficultyTableData DifficultyTableData::Read(TableRowReader& row) {
    DifficultyTableData d;
    d.m_eDungeonType = row.Enum<eDungeonType>("StageDifficulty");
    row.NameRow("StageDifficulty");
    d.m_nDifficultyIndex = row.Int("Index");
    d.m_fStageRewardMulti = row.Float("StageRewardMulti");
    d.m_fStarRewardMulti = row.Float("StarRewardMulti");
    d.m_nEnemyLvAdded = row.Int("EnemyLvAdded");
    d.m_nEnemyBaseHpAdded = row.Int("EnemyBaseHpAdded");
    return d;
}
