/*
 * Loads parsed JSON tables into keyed dictionaries owned by one shared manager and answers lookups
 * from them. loadData picks the table by id and hands its rows to LoadKeyed or, for unlocks, to a
 * loader that stages rows the same way. Loads add to what is there and do not replace it. Getters
 * that return references or pointers hand out the stored rows themselves, valid until
 * releaseTableData. A missing row gives, depending on the getter, a fallback row, null or a
 * DataError.
 */
#include "data/TableDataManager.h"

#include <limits>
#include <unordered_set>
#include <utility>

#include "data/DataError.h"
#include "data/StageData.h"
#include "data/TableLoader.h"
#include "data/TableRowReader.h"
#include "data/ValueForm.h"

std::unique_ptr<TableDataManager> TableDataManager::s_Instance;

namespace {

using Json = nlohmann::ordered_json;

std::string TablePath(int tableId) {
    return "JsonData/" + std::string(TableLoader::JsonDataFileNames[tableId]);
}

// Hands back the caller's own object, uncopied. The array test lets the loaders walk the rows by
// position.
const Json& RowsOf(const Json& rows, const std::string& file) {
    if (!rows.is_array())
        throw DataError(DataError::Where{file, {}, {}, {}},
                        "the top level must be a JSON array of rows, got " + ValueForm::Describe(rows));
    return rows;
}

// Reads every row before adding any, so that a bad row leaves the table as it was. `keyOf` gives a
// record's dictionary key, which `keyName` holds in the file; `check` may refuse a row that reads well.
template <class Record, class K, class KeyOf, class Check>
std::vector<const Record*> LoadKeyed(OrderedDictionary<K, Record>& table, const Json& rows,
                                     const std::string& file, std::string_view keyName, KeyOf keyOf,
                                     Check check) {
    std::vector<Record> staged;
    staged.reserve(rows.size());
    // Keys met in this load; table.Contains knows only the rows of earlier loads, as nothing is
    // added until all rows have passed.
    std::unordered_set<K> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TableRowReader row(file, i, rows[i]);
        Record record = Record::Read(row);
        const K key = keyOf(record);
        if (table.Contains(key) || !seen.insert(key).second)
            row.Fail(keyName, "another row already has this value");
        check(row, record);
        staged.push_back(std::move(record));
    }
    std::vector<const Record*> added;
    added.reserve(staged.size());
    for (Record& record : staged) {
        // The key is copied out before the record is moved away. Add cannot refuse it here,
        // because both kinds of duplicate were ruled out above.
        const K key = keyOf(record);
        table.Add(key, std::move(record));
        // The dictionary never moves a stored value, so pointers collected earlier stay good as
        // later rows go in.
        added.push_back(table.Find(key));
    }
    return added;
}

template <class Record, class K, class KeyOf>
std::vector<const Record*> LoadKeyed(OrderedDictionary<K, Record>& table, const Json& rows,
                                     const std::string& file, std::string_view keyName, KeyOf keyOf) {
    return LoadKeyed(table, rows, file, keyName, keyOf, [](const TableRowReader&, const Record&) {});
}

template <class E>
std::string Named(E value) {
    return std::string(EnumTypeName<E>()) + "::" + std::string(EnumName(value));
}

// Marked noreturn because several getters end with this call and have no return after it.
[[noreturn]] void Missing(int tableId, const std::string& reason) {
    throw DataError(DataError::Where{TablePath(tableId), {}, {}, {}}, reason);
}

}  // namespace

TableDataManager::TableDataManager() = default;

// Creates the manager on first use and again after a release; it has no table rows until loadData
// fills them.
TableDataManager& TableDataManager::Instance() {
    if (!s_Instance) s_Instance = std::make_unique<TableDataManager>();
    return *s_Instance;
}

// Every reference and pointer the getters returned dangles after this. The next Instance call
// starts a fresh manager whose tables must be loaded again.
void TableDataManager::releaseTableData() {
    s_Instance.reset();
}

// An id outside 0 to TABLE_COUNT - 1 is ignored without an error, before the JSON is looked at.
// `source` names the file for error reports. In each LoadKeyed call the column name and the key
// function must mean the same field, or a duplicate is reported against the wrong column.
void TableDataManager::loadData(int tableId, const Json& json, std::string_view source) {
    if (tableId < 0 || tableId >= TABLE_COUNT) return;
    const std::string file = source.empty() ? TablePath(tableId) : std::string(source);
    const Json& rows = RowsOf(json, file);
    switch (tableId) {
        case 0:
            LoadKeyed(m_DicUnitTable, rows, file, "name",
                      [](const UnitTableData& d) { return d.m_eUnitName; });
            break;
        case 1:
            LoadKeyed(m_DicWorldTable, rows, file, "WorldIndex",
                      [](const WorldTableData& d) { return d.m_nWorldIndex; });
            break;
        case 2:
            LoadKeyed(m_DicStageTable, rows, file, "StageIndex",
                      [](const StageTableData& d) { return d.m_nStageIndex; });
            break;
        case 3:
            LoadKeyed(m_DicWaveTable, rows, file, "WaveIndex",
                      [](const WaveTableData& d) { return d.m_nWaveIndex; });
            break;
        case 4:
            LoadKeyed(m_DicBaseTable, rows, file, "BaseIndex",
                      [](const BaseTableData& d) { return d.m_nBaseIndex; });
            break;
        case 5:
            LoadKeyed(m_DicRechargeTable, rows, file, "RechargeIndex",
                      [](const RechargeTableData& d) { return d.m_nRechargeIndex; });
            break;
        case 6:
            LoadKeyed(m_DicSkillTable, rows, file, "Name",
                      [](const SkillTableData& d) { return d.m_eSkillName; });
            break;
        case 7:
            LoadKeyed(m_DicPriceTable, rows, file, "Index",
                      [](const PriceTableData& d) { return d.m_nPriceIndex; });
            break;
        case 8:
            loadUnlockTable(rows, file);
            break;
        case 9:
            LoadKeyed(m_DicDifficultyTable, rows, file, "StageDifficulty",
                      [](const DifficultyTableData& d) { return d.m_eDungeonType; });
            break;
        case 10:
            LoadKeyed(m_DicEndlessDifficultyTable, rows, file, "endlessDifficulty",
                      [](const EndlessDifficultyTableData& d) { return d.m_eDungeonType; });
            break;
        case 11:
            loadBonusAbilityTable(rows, file);
            break;
        case 12:
            LoadKeyed(m_DicDairyBonusTable, rows, file, "index",
                      [](const DairyBonusTableData& d) { return d.m_nIndex; });
            break;
        case 13:
            loadCoinJewelShopTable(rows, file);
            break;
    }
}

// Stages every row first, so a bad one leaves all the unlock containers unchanged. A row is stored
// once in m_UnlockRows; its difficulty's list, and the unit or skill table if it unlocks one,
// point to it.
void TableDataManager::loadUnlockTable(const Json& rows, const std::string& file) {
    struct Staged {
        UnlockTableData row;
        // At most one of the two is set; a row of any other setting type leaves both empty and is
        // filed by difficulty only.
        std::optional<eUnitName> unit;
        std::optional<eSkillName> skill;
    };
    std::vector<Staged> staged;
    staged.reserve(rows.size());
    std::unordered_set<eUnitName> units;
    std::unordered_set<eSkillName> skills;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TableRowReader reader(file, i, rows[i]);
        Staged s{UnlockTableData::Read(reader), {}, {}};
        // A unit or skill unlocked twice would be unlocked by whichever stage the player clears first.
        if (s.row.m_eBattleSettingType == eBattleSettingType::UNIT) {
            s.unit = reader.Enum<eUnitName>("Name");
            if (m_DicUnlockUnitTable.Contains(*s.unit) || !units.insert(*s.unit).second)
                reader.Fail("Name", "this unit is already unlocked by another row");
        } else if (s.row.m_eBattleSettingType == eBattleSettingType::SKILL) {
            s.skill = reader.Enum<eSkillName>("Name");
            if (m_DicUnlockSkillTable.Contains(*s.skill) || !skills.insert(*s.skill).second)
                reader.Fail("Name", "this skill is already unlocked by another row");
        }
        staged.push_back(std::move(s));
    }
    for (Staged& s : staged) {
        // The address of this element goes into the lookup tables, so m_UnlockRows must keep its
        // elements in place as it grows.
        const UnlockTableData& row = m_UnlockRows.emplace_back(std::move(s.row));
        m_DicUnlockTable.GetOrAdd(row.m_eDungeonType).push_back(&row);
        if (s.unit) m_DicUnlockUnitTable.Add(*s.unit, &row);
        if (s.skill) m_DicUnlockSkillTable.Add(*s.skill, &row);
    }
}

// m_DrawRateList holds running sums and must already have a first element, as back() is read
// before any row is added. If it starts at 0, rates 10, 20 and 5 append 10, 30 and 35.
void TableDataManager::loadBonusAbilityTable(const Json& rows, const std::string& file) {
    // A total past the int range could not be drawn from.
    std::int64_t total = m_DrawRateList.back();
    // The total starts from the last stored sum, so earlier loads count too. Its 64 bits let it
    // pass the limit and be compared: 2147483600 plus 100 is above 2147483647, and the row is
    // refused.
    const auto checkTotal = [&total](const TableRowReader& row, const BonusAbilityTableData& d) {
        total += d.m_nRate;
        if (total > std::numeric_limits<std::int32_t>::max())
            row.Fail("rate", "the draw weights add up to more than " +
                                 std::to_string(std::numeric_limits<std::int32_t>::max()));
    };
    // The list grows only after the whole file is accepted, in the order the check summed the
    // rows, so each sum pushed here has passed the limit test.
    for (const BonusAbilityTableData* added : LoadKeyed(
             m_DicBonusAbilityTable, rows, file, "abilityType",
             [](const BonusAbilityTableData& d) { return d.m_eBonusAbility; }, checkTotal))
        m_DrawRateList.push_back(m_DrawRateList.back() + added->m_nRate);
}

// Remembers the row with the reward-ads name. If several rows carry it the last one wins, and if
// none does the pointer keeps its earlier value.
void TableDataManager::loadCoinJewelShopTable(const Json& rows, const std::string& file) {
    for (const CoinJewelShopTableData* added :
         LoadKeyed(m_DicCoinJewelShopTable, rows, file, "index",
                   [](const CoinJewelShopTableData& d) { return d.m_nIndex; }))
        if (added->m_sItemName == CoinJewelShopTableData::REWARD_ADS_ITEM_NAME)
            m_pCoinJewelShopRewardData = added;
}

// Tries the exact unit, then the NONE row, and throws DataError if neither is loaded. A caller can
// tell a fallback by its m_eUnitName being NONE.
const UnitTableData& TableDataManager::get_UnitTable(eUnitName name) const {
    if (const auto* row = m_DicUnitTable.Find(name)) return *row;
    if (const auto* row = m_DicUnitTable.Find(eUnitName::NONE)) return *row;
    Missing(0, "no row for " + Named(name) + " and no NONE row to fall back to");
}

const SkillTableData& TableDataManager::get_SkillTableData(eSkillName name) const {
    if (const auto* row = m_DicSkillTable.Find(name)) return *row;
    if (const auto* row = m_DicSkillTable.Find(eSkillName::NONE)) return *row;
    Missing(6, "no row for " + Named(name) + " and no NONE row to fall back to");
}

const DifficultyTableData& TableDataManager::get_DifficultyTableData(eDungeonType difficulty) const {
    if (const auto* row = m_DicDifficultyTable.Find(difficulty)) return *row;
    if (const auto* row = m_DicDifficultyTable.Find(eDungeonType::NONE)) return *row;
    Missing(9, "no row for " + Named(difficulty) + " and no NONE row to fall back to");
}

const EndlessDifficultyTableData& TableDataManager::get_EndlessDifficultyTableData(
    eDungeonType difficulty) const {
    if (const auto* row = m_DicEndlessDifficultyTable.Find(difficulty)) return *row;
    if (const auto* row = m_DicEndlessDifficultyTable.Find(eDungeonType::NONE)) return *row;
    Missing(10, "no row for " + Named(difficulty) + " and no NONE row to fall back to");
}

// Falls back to the whole NONE list, unlike get_UnlockTableData, which returns null for a
// difficulty without rows.
const TableDataManager::UnlockList& TableDataManager::get_UnlockTableDataList(eDungeonType difficulty) const {
    if (const auto* list = m_DicUnlockTable.Find(difficulty)) return *list;
    if (const auto* list = m_DicUnlockTable.Find(eDungeonType::NONE)) return *list;
    Missing(8, "no rows for " + Named(difficulty) + " and no NONE rows to fall back to");
}

// Row 1 serves as the fallback that NONE is in the enum-keyed tables: with rows 1 to 7 loaded,
// asking for 9 returns row 1.
const DairyBonusTableData& TableDataManager::get_DairyBonusTableData(std::int32_t index) const {
    if (const auto* row = m_DicDairyBonusTable.Find(index)) return *row;
    if (const auto* row = m_DicDairyBonusTable.Find(1)) return *row;
    Missing(12, "no row with index " + std::to_string(index) + " and no row 1 to fall back to");
}

const WorldTableData* TableDataManager::get_WorldTableData(std::int32_t worldIndex) const {
    return m_DicWorldTable.Find(worldIndex);
}

// HARD and world 2 look up 2 x 4096 + 2 x 64 = 8320; the result is null when that row is absent.
const WorldTableData* TableDataManager::get_WorldTableData(eDungeonType difficulty,
                                                           std::int32_t worldNum) const {
    return m_DicWorldTable.Find(StageData::WorldKey(difficulty, worldNum));
}

const StageTableData* TableDataManager::get_StageTableData(std::int32_t stageIndex) const {
    return m_DicStageTable.Find(stageIndex);
}

const BaseTableData* TableDataManager::get_BaseTableData(std::int32_t baseLevel) const {
    return m_DicBaseTable.Find(baseLevel);
}

const RechargeTableData* TableDataManager::get_RechargeTableData(std::int32_t rechargeLevel) const {
    return m_DicRechargeTable.Find(rechargeLevel);
}

const PriceTableData* TableDataManager::get_PriceTableData(std::int32_t priceIndex) const {
    return m_DicPriceTable.Find(priceIndex);
}

// The table stores pointers, so Find returns a pointer to a pointer, which must be tested before
// it is followed.
const UnlockTableData* TableDataManager::get_UnlockUnitTableData(eUnitName name) const {
    const auto* row = m_DicUnlockUnitTable.Find(name);
    return row ? *row : nullptr;
}

const UnlockTableData* TableDataManager::get_UnlockSkillTableData(eSkillName name) const {
    const auto* row = m_DicUnlockSkillTable.Find(name);
    return row ? *row : nullptr;
}

const BonusAbilityTableData* TableDataManager::get_BonusAbilityTableData(eBonusAbility ability) const {
    return m_DicBonusAbilityTable.Find(ability);
}

// The difficulty has no effect: waves are keyed by stage index alone. A missing stage throws
// DataError instead of giving null or a fallback row.
const WaveTableData& TableDataManager::get_WaveTableData(eDungeonType /*difficulty*/,
                                                         std::int32_t stageIndex) const {
    if (const auto* row = m_DicWaveTable.Find(stageIndex)) return *row;
    throw DataError(DataError::Where{"JsonData/WaveTableData", {}, {}, {}},
                    "no wave row for stage " + std::to_string(stageIndex));
}

// Endless rows have no stage position and are passed over. Stages come in load order, not sorted,
// and an unknown world gives an empty list.
std::vector<std::int32_t> TableDataManager::get_WorldStageList(std::int32_t worldNum) const {
    std::vector<std::int32_t> stages;
    for (const auto& [stageIndex, row] : m_DicStageTable)
        if (row.m_StageData && row.m_StageData->worldNum() == worldNum) stages.push_back(stageIndex);
    return stages;
}

// Scans the list of exactly this difficulty. Loading does not refuse two rows for one stage, so
// the first one loaded is returned.
const UnlockTableData* TableDataManager::get_UnlockTableData(eDungeonType difficulty,
                                                             std::int32_t stageIndex) const {
    const UnlockList* list = m_DicUnlockTable.Find(difficulty);
    if (!list) return nullptr;
    for (const UnlockTableData* row : *list)
        if (row->m_nStageIndex == stageIndex) return row;
    return nullptr;
}

// Returns a running sum, so a row's own weight is the difference between neighbouring positions.
// The list has one element more than there are rows: 3 rows accept positions 0 to 3.
std::int32_t TableDataManager::get_DrawRate(std::int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= m_DrawRateList.size())
        Missing(11, "no draw weight at position " + std::to_string(position) +
                        ": the bonus ability table has " + std::to_string(m_DrawRateList.size() - 1) +
                        " rows");
    return m_DrawRateList[static_cast<std::size_t>(position)];
}

std::vector<const DairyBonusTableData*> TableDataManager::get_DairyBonusList(std::int32_t set) const {
    std::vector<const DairyBonusTableData*> days;
    for (const auto& [index, row] : m_DicDairyBonusTable)
        if (row.m_nSet == set) days.push_back(&row);
    return days;
}

// An unknown index gives set 1 directly, without looking at row 1 as get_DairyBonusTableData does.
std::int32_t TableDataManager::get_DairyBonusSetNum(std::int32_t index) const {
    const auto* row = m_DicDairyBonusTable.Find(index);
    return row ? row->m_nSet : 1;
}
