// Feeds arbitrary bytes to the table readers as if they were a shipped table file. The first byte picks
// the table (ids 0 to 13, 14 an unknown id, 15 the JsonDecode readers); the rest is the file's text.
// Bad input must end in DataError, never in a crash or any other exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/DataError.h"
#include "data/JsonDecode.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"

namespace {

constexpr int kJsonDecodeId = 15;

// Every lookup, over whatever the load left, with keys taken from the rows themselves.
void Lookups(const TableDataManager& tables) {
    for (std::int32_t world = 0; world <= 7; ++world) (void)tables.get_WorldStageList(world);
    for (const auto& [key, row] : tables.DicEndlessDifficultyTable())
        for (const std::int32_t stage : row.m_StageIndexList) (void)tables.get_StageTableData(stage);
    for (const auto& [key, list] : tables.DicUnlockTable())
        for (const UnlockTableData* row : list) (void)tables.get_UnlockTableData(key, row->m_nStageIndex);
    for (std::size_t i = 0; i < tables.DrawRateList().size(); ++i)
        (void)tables.get_DrawRate(static_cast<std::int32_t>(i));
    for (const auto& [key, row] : tables.DicDairyBonusTable()) (void)tables.get_DairyBonusList(row.m_nSet);
    (void)tables.get_DairyBonusSetNum(1);
    (void)tables.get_WorldTableData(eDungeonType::HARD, 1);
    try {
        (void)tables.get_UnitTable(eUnitName::MUMMY);
    } catch (const DataError&) {
    }
    try {
        (void)tables.get_DairyBonusTableData(2);
    } catch (const DataError&) {
    }
}

void Decode(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return;
    for (const auto& member : json.items()) {
        const std::string& key = member.key();
        (void)JsonDecode::toInt(key, json);
        (void)JsonDecode::toBool(key, json);
        (void)JsonDecode::toString(key, json);
        (void)JsonDecode::toEnumUnit(key, json);
        (void)JsonDecode::toBoolArr(key, json);
        try {
            (void)JsonDecode::toEnumBAArr(key, json);
        } catch (const DataError&) {
        }
        try {
            (void)JsonDecode::toDic(key, json);
            (void)JsonDecode::toList(key, json);
        } catch (const DataError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int tableId = data[0] % 16;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const nlohmann::ordered_json json = TableLoader::ParseFile(text, "JsonData/Fuzz");
        if (tableId == kJsonDecodeId) {
            Decode(json);
            return 0;
        }
        TableDataManager tables;
        bool loaded = false;
        try {
            tables.loadData(tableId, json);
            loaded = true;
        } catch (const DataError&) {
        }
        // Loading the same rows again must find their keys taken (the unlock table has no dictionary key).
        bool reloaded = false;
        try {
            tables.loadData(tableId, json);
            reloaded = true;
        } catch (const DataError&) {
        }
        const bool keyed = tableId < TableDataManager::TABLE_COUNT && tableId != 8;
        if (loaded && reloaded && keyed && json.is_array() && !json.empty()) __builtin_trap();
        Lookups(tables);
    } catch (const DataError&) {
    }
    return 0;
}
