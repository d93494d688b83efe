/*
 * Builds one stage's waves from a table row: the index first, then three lists matched by
 * position.
 */
#include "data/WaveTableData.h"

#include "data/TableRowReader.h"

WaveTableData WaveTableData::Read(TableRowReader& row) {
    WaveTableData d;
    d.m_nWaveIndex = row.Int("WaveIndex");
    row.NameRow("WaveIndex");
    d.m_eMonName = row.EnumList<eUnitName>("MonName");
    d.m_nMonLev = row.IntList("MonLev");
    d.m_fSpawnDelay = row.FloatList("SpawnDelay");
    return d;
}
