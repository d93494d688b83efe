/*
 * Builds one stage record from a table row, reading the index first because it decides whether the
 * row is a story stage with full columns or an endless one that stops there.
 */
#include "data/StageTableData.h"

#include "data/TableRowReader.h"

StageTableData StageTableData::Read(TableRowReader& row) {
    StageTableData d;
    d.m_nStageIndex = row.Int("StageIndex");
    row.NameRow("StageIndex");
    // Endless mode plays the waves of story stages; its own row only marks that the mode exists.
    if (d.IsEndless()) return d;

    d.m_fStageRewardCoin = row.Float("StageRewardCoin");
    d.m_sStarRewardType = row.StringList("StarRewardType");
    d.m_fStarRewardAmount = row.FloatList("StarRewardAmount");
    d.m_nEnemyBaseLv = row.Int("EnemyBaseLv");
    d.m_nEnemyBaseHp = row.Int("EnemyBaseHp");
    d.m_eTower = row.Enum<eUnitName>("Tower");
    d.m_nTowerLv = row.Int("TowerLv");
    d.m_eBoss = row.EnumList<eUnitName>("Boss");
    d.m_nBossLv = row.IntList("BossLv");
    d.m_nBossSpawnPerHp = row.IntList("BossSpawnPerHp");
    d.m_sBGTheme = row.String("BackgroundTheme");
    d.m_fStageScale = row.Float("StageScale");
    d.m_eMonName = row.EnumList<eUnitName>("MonIndex");
    // Set only on this path, so an empty position marks an endless row: 4161 gives world 1 stage
    // 1, while 4481 has already returned above.
    d.m_StageData = StageData(d.m_nStageIndex);
    return d;
}
