/*
 * Reads a world's index from its row, then unpacks the difficulty and the world number from its
 * bits.
 */
#include "data/WorldTableData.h"

#include "data/BITENUM.h"
#include "data/TableRowReader.h"

WorldTableData WorldTableData::Read(TableRowReader& row) {
    WorldTableData d;
    d.m_nWorldIndex = row.Int("WorldIndex");
    row.NameRow("WorldIndex");
    const auto difficulty = EnumFromValue<eDungeonType>(d.m_nWorldIndex >> BITENUM::STGIDX_MOVE_DGNTP);
    if (!difficulty)
        row.Fail("WorldIndex", "bits 12 and up hold " +
                                   std::to_string(d.m_nWorldIndex >> BITENUM::STGIDX_MOVE_DGNTP) +
                                   ", which is not an eDungeonType");
    d.m_eDungeonType = *difficulty;
    // 4288 (4096 + 3 x 64) shifts down to 67; the mask drops the difficulty's 64 and leaves world
    // 3.
    d.m_nWorldNum = (d.m_nWorldIndex >> BITENUM::STGIDX_MOVE_NUM) & BITENUM::STGIDX_BIT_NUM;
    return d;
}
