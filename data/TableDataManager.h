#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/BaseTableData.h"
#include "data/BonusAbilityTableData.h"
#include "data/CoinJewelShopTableData.h"
#include "data/DairyBonusTableData.h"
#include "data/DifficultyTableData.h"
#include "data/EndlessDifficultyTableData.h"
#include "data/Enums.h"
#include "data/OrderedDictionary.h"
#include "data/PriceTableData.h"
#include "data/RechargeTableData.h"
#include "data/SkillTableData.h"
#include "data/StageTableData.h"
#include "data/UnitTableData.h"
#include "data/UnlockTableData.h"
#include "data/WaveTableData.h"
#include "data/WorldTableData.h"

// The static tables, loaded once at start-up and read-only afterwards. Every dictionary enumerates in
// file order. Lookups answer nullptr for a missing key, except those that fall back to a default row;
// a missing default row, like any bad table, is a DataError.
class TableDataManager {
  public:
    using Json = nlohmann::ordered_json;
    using UnlockList = std::vector<const UnlockTableData*>;

    static constexpr int TABLE_COUNT = 14;

    static TableDataManager& Instance();
    // Drops every table; the next Instance() starts empty (the game restart loads them again).
    static void releaseTableData();

    // Adds the rows of one decoded table file to table `tableId` (0 to 13; other ids do nothing).
    // `source` names the file in error messages; by default "JsonData/" and the table's file name. A
    // bad row stops the load and leaves the table as it was before the call.
    void loadData(int tableId, const Json& rows, std::string_view source = {});

    const OrderedDictionary<eUnitName, UnitTableData>& DicUnitTable() const { return m_DicUnitTable; }
    const OrderedDictionary<std::int32_t, WorldTableData>& DicWorldTable() const { return m_DicWorldTable; }
    const OrderedDictionary<std::int32_t, StageTableData>& DicStageTable() const { return m_DicStageTable; }
    const OrderedDictionary<std::int32_t, WaveTableData>& DicWaveTable() const { return m_DicWaveTable; }
    const OrderedDictionary<std::int32_t, BaseTableData>& DicBaseTable() const { return m_DicBaseTable; }
    const OrderedDictionary<std::int32_t, RechargeTableData>& DicRechargeTable() const {
        return m_DicRechargeTable;
    }
    const OrderedDictionary<eSkillName, SkillTableData>& DicSkillTable() const { return m_DicSkillTable; }
    const OrderedDictionary<std::int32_t, PriceTableData>& DicPriceTable() const { return m_DicPriceTable; }
    const OrderedDictionary<eDungeonType, UnlockList>& DicUnlockTable() const { return m_DicUnlockTable; }
    const OrderedDictionary<eUnitName, const UnlockTableData*>& DicUnlockUnitTable() const {
        return m_DicUnlockUnitTable;
    }
    const OrderedDictionary<eSkillName, const UnlockTableData*>& DicUnlockSkillTable() const {
        return m_DicUnlockSkillTable;
    }
    const OrderedDictionary<eDungeonType, DifficultyTableData>& DicDifficultyTable() const {
        return m_DicDifficultyTable;
    }
    const OrderedDictionary<eDungeonType, EndlessDifficultyTableData>& DicEndlessDifficultyTable() const {
        return m_DicEndlessDifficultyTable;
    }
    const OrderedDictionary<eBonusAbility, BonusAbilityTableData>& DicBonusAbilityTable() const {
        return m_DicBonusAbilityTable;
    }
    const OrderedDictionary<std::int32_t, DairyBonusTableData>& DicDairyBonusTable() const {
        return m_DicDairyBonusTable;
    }
    const OrderedDictionary<std::int32_t, CoinJewelShopTableData>& DicCoinJewelShopTable() const {
        return m_DicCoinJewelShopTable;
    }
    // Cumulative draw weights: [0, rate of row 0, rates of rows 0 and 1, ...]; the last is the total.
    const std::vector<std::int32_t>& DrawRateList() const { return m_DrawRateList; }
    // The shop row paid for by a rewarded advert ("jewel_20_ads"), or nullptr.
    const CoinJewelShopTableData* CoinJewelShopRewardData() const { return m_pCoinJewelShopRewardData; }

    // Fall back to the NONE row.
    const UnitTableData& get_UnitTable(eUnitName name) const;
    const SkillTableData& get_SkillTableData(eSkillName name) const;
    // Fall back to the NONE entry.
    const DifficultyTableData& get_DifficultyTableData(eDungeonType difficulty) const;
    const EndlessDifficultyTableData& get_EndlessDifficultyTableData(eDungeonType difficulty) const;
    const UnlockList& get_UnlockTableDataList(eDungeonType difficulty) const;
    // Falls back to the row with index 1.
    const DairyBonusTableData& get_DairyBonusTableData(std::int32_t index) const;

    const WorldTableData* get_WorldTableData(std::int32_t worldIndex) const;
    const WorldTableData* get_WorldTableData(eDungeonType difficulty, std::int32_t worldNum) const;
    const StageTableData* get_StageTableData(std::int32_t stageIndex) const;
    const BaseTableData* get_BaseTableData(std::int32_t baseLevel) const;
    const RechargeTableData* get_RechargeTableData(std::int32_t rechargeLevel) const;
    const PriceTableData* get_PriceTableData(std::int32_t priceIndex) const;
    const UnlockTableData* get_UnlockUnitTableData(eUnitName name) const;
    const UnlockTableData* get_UnlockSkillTableData(eSkillName name) const;
    const BonusAbilityTableData* get_BonusAbilityTableData(eBonusAbility ability) const;

    // Every difficulty plays the same waves; a stage without a wave row is a data error.
    const WaveTableData& get_WaveTableData(eDungeonType difficulty, std::int32_t stageIndex) const;
    // Stage indexes of the story rows of one world, in table order. Endless rows belong to no world.
    std::vector<std::int32_t> get_WorldStageList(std::int32_t worldNum) const;
    // The first unlock of that difficulty at that stage, in file order, or nullptr.
    const UnlockTableData* get_UnlockTableData(eDungeonType difficulty, std::int32_t stageIndex) const;
    // Entry i of DrawRateList; a position outside it is a data error.
    std::int32_t get_DrawRate(std::int32_t position) const;

    const OrderedDictionary<std::int32_t, DairyBonusTableData>& get_DairyBonusDic() const {
        return m_DicDairyBonusTable;
    }
    std::vector<const DairyBonusTableData*> get_DairyBonusList(std::int32_t set) const;
    // The calendar page of that day, or 1 when there is no such day.
    std::int32_t get_DairyBonusSetNum(std::int32_t index) const;

    TableDataManager();
    TableDataManager(const TableDataManager&) = delete;
    TableDataManager& operator=(const TableDataManager&) = delete;

  private:
    void loadUnlockTable(const Json& rows, const std::string& file);
    void loadBonusAbilityTable(const Json& rows, const std::string& file);
    void loadCoinJewelShopTable(const Json& rows, const std::string& file);

    OrderedDictionary<eUnitName, UnitTableData> m_DicUnitTable;
    OrderedDictionary<std::int32_t, WorldTableData> m_DicWorldTable;
    OrderedDictionary<std::int32_t, StageTableData> m_DicStageTable;
    OrderedDictionary<std::int32_t, WaveTableData> m_DicWaveTable;
    OrderedDictionary<std::int32_t, BaseTableData> m_DicBaseTable;
    OrderedDictionary<std::int32_t, RechargeTableData> m_DicRechargeTable;
    OrderedDictionary<eSkillName, SkillTableData> m_DicSkillTable;
    OrderedDictionary<std::int32_t, PriceTableData> m_DicPriceTable;
    std::deque<UnlockTableData> m_UnlockRows;  // owns the unlock rows that the three unlock tables share
    OrderedDictionary<eDungeonType, UnlockList> m_DicUnlockTable;
    OrderedDictionary<eUnitName, const UnlockTableData*> m_DicUnlockUnitTable;
    OrderedDictionary<eSkillName, const UnlockTableData*> m_DicUnlockSkillTable;
    OrderedDictionary<eDungeonType, DifficultyTableData> m_DicDifficultyTable;
    OrderedDictionary<eDungeonType, EndlessDifficultyTableData> m_DicEndlessDifficultyTable;
    OrderedDictionary<eBonusAbility, BonusAbilityTableData> m_DicBonusAbilityTable;
    OrderedDictionary<std::int32_t, DairyBonusTableData> m_DicDairyBonusTable;
    OrderedDictionary<std::int32_t, CoinJewelShopTableData> m_DicCoinJewelShopTable;
    std::vector<std::int32_t> m_DrawRateList{0};
    const CoinJewelShopTableData* m_pCoinJewelShopRewardData = nullptr;

    static std::unique_ptr<TableDataManager> s_Instance;
};
