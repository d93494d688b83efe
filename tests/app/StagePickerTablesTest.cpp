// The developer's stage picker starts on the same tables as the game, through the same loader: the
// daily bonus and the coin and jewel shop tables too, not only the battle's.
#include <gtest/gtest.h>

#include <cstddef>

#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "engine/core/Resources.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

// The rows of a table as its files hold them (the waves are split over five files).
std::size_t RowsInFiles(int tableId) {
    std::size_t rows = 0;
    for (const std::string& path : TableLoader::ResourcePaths(tableId))
        rows += engine::Resources::Instance().LoadJson(path).size();
    return rows;
}

std::size_t RowsLoaded(int tableId) {
    const TableDataManager& t = TableDataManager::Instance();
    switch (tableId) {
        case 0:
            return t.DicUnitTable().size();
        case 1:
            return t.DicWorldTable().size();
        case 2:
            return t.DicStageTable().size();
        case 3:
            return t.DicWaveTable().size();
        case 4:
            return t.DicBaseTable().size();
        case 5:
            return t.DicRechargeTable().size();
        case 6:
            return t.DicSkillTable().size();
        case 7:
            return t.DicPriceTable().size();
        case 8: {
            std::size_t rows = 0;
            for (const auto& [difficulty, list] : t.DicUnlockTable()) rows += list.size();
            return rows;
        }
        case 9:
            return t.DicDifficultyTable().size();
        case 10:
            return t.DicEndlessDifficultyTable().size();
        case 11:
            return t.DicBonusAbilityTable().size();
        case 12:
            return t.DicDairyBonusTable().size();
        case 13:
            return t.DicCoinJewelShopTable().size();
        default:
            return 0;
    }
}

TEST_F(AppTest, ThePickerHoldsEveryRowOfEveryTableTheGameLoads) {
    MakeApp();
    for (int id = 0; id < TableDataManager::TABLE_COUNT; ++id)
        EXPECT_EQ(RowsLoaded(id), RowsInFiles(id))
            << TableLoader::JsonDataFileNames[static_cast<std::size_t>(id)];
}

}  // namespace
}  // namespace apptest
