#pragma once
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class TableDataManager;

// Loads the shipped tables from the resources, the way start-up does it.
class TableLoader {
  public:
    TableLoader() = delete;

    // Table file names by table id.
    static constexpr std::array<std::string_view, 14> JsonDataFileNames{"UnitTableData",
                                                                        "WorldTableData",
                                                                        "StageTableData",
                                                                        "WaveTableData",
                                                                        "BaseTableData",
                                                                        "RechargeTableData",
                                                                        "SkillTableData",
                                                                        "PriceTableData",
                                                                        "UnlockTableData",
                                                                        "DifficultyTableData",
                                                                        "EndlessDifficultyTableData",
                                                                        "BonusAbilityTableData",
                                                                        "DairyBonusTableData",
                                                                        "CoinJewelShopTableData"};
    // The wave table is too long for one file and is split over this many.
    static constexpr int WAVE_TABLE_ID = 3;
    static constexpr int WAVE_FILE_COUNT = 5;

    // The resource paths of a table, in load order: "JsonData/<name>", or for the waves
    // "JsonData/WaveTableData0" to "JsonData/WaveTableData4". Empty for an unknown id.
    static std::vector<std::string> ResourcePaths(int tableId);

    // Parses the text of a table file that came from `resourcePath`. Any text that is not JSON is a
    // DataError naming the file, with the line and column where the JSON goes wrong.
    static nlohmann::ordered_json ParseFile(std::string_view text, const std::string& resourcePath,
                                            const std::filesystem::path& file = {});
    // Reads one file of table `tableId` and adds its rows to `tables`.
    static void LoadFile(int tableId, const std::string& resourcePath, TableDataManager& tables);
    // Reads every file of one table and adds it to `tables`. A missing file, malformed JSON (with its
    // line and column) or a bad row throws DataError.
    static void LoadTable(int tableId, TableDataManager& tables);
    // Every table in table-id order.
    static void LoadAll(TableDataManager& tables);
    static void LoadAll();
};
