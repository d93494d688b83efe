/*
 * Runs TableLoader against real files, first a complete set and then sets with one file removed or
 * damaged. Before each test the fixture writes the full set to its own folder and points AppPaths
 * there, so a test only changes the file it cares about before loading. Failure tests load into a
 * local manager and check the DataError, while the success test fills the shared TableDataManager,
 * which TearDown releases.
 */
#include "data/TableLoader.h"

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/DataError.h"
#include "data/TableDataManager.h"
#include "engine/core/AppPaths.h"

namespace {

namespace tf = tablefixture;

// The folder is a member, so it exists before SetUp writes to it and is removed only after
// TearDown has reset AppPaths.
class TableLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tf::WriteResources(dir.path(), tf::CompleteTables());
        engine::AppPaths::Instance().SetResourceRoot(dir.path());
    }
    void TearDown() override {
        engine::AppPaths::ResetForTests();
        TableDataManager::releaseTableData();
    }

    // Only DataError is turned into text. Any other exception type passes through and fails the
    // calling test.
    std::string LoadAllError() {
        TableDataManager tables;
        try {
            TableLoader::LoadAll(tables);
        } catch (const DataError& e) {
            return e.what();
        }
        return "no error";
    }

    tf::TempDir dir;
};

}  // namespace

TEST_F(TableLoaderTest, ResourcePathsByTableId) {
    EXPECT_EQ(TableLoader::ResourcePaths(0), std::vector<std::string>{"JsonData/UnitTableData"});
    EXPECT_EQ(TableLoader::ResourcePaths(13), std::vector<std::string>{"JsonData/CoinJewelShopTableData"});
    EXPECT_EQ(TableLoader::ResourcePaths(3),
              (std::vector<std::string>{"JsonData/WaveTableData0", "JsonData/WaveTableData1",
                                        "JsonData/WaveTableData2", "JsonData/WaveTableData3",
                                        "JsonData/WaveTableData4"}));
    // Table ids run from 0 to 13; an id past the end gives an empty list rather than an error.
    EXPECT_TRUE(TableLoader::ResourcePaths(14).empty());
    EXPECT_EQ(TableLoader::JsonDataFileNames[10], "EndlessDifficultyTableData");
}

TEST_F(TableLoaderTest, LoadsEveryTableIntoTheManager) {
    TableLoader::LoadAll();
    const TableDataManager& tables = TableDataManager::Instance();
    EXPECT_EQ(tables.DicUnitTable().size(), 60u);
    EXPECT_EQ(tables.DicWaveTable().size(), 60u);  // from all five wave files
    EXPECT_EQ(tables.DicStageTable().size(), 61u);
    EXPECT_EQ(tables.DicPriceTable().size(), 60u);
    EXPECT_EQ(tables.DrawRateList().size(), 21u);
    EXPECT_NE(tables.CoinJewelShopRewardData(), nullptr);
    // 4428 is 4096 + 5 * 64 + 12. The fixture writes wave rows once for each stage, not for each
    // difficulty, so a HELL lookup has to reach that same row.
    EXPECT_EQ(tables.get_WaveTableData(eDungeonType::HELL, 4428).m_nWaveIndex, 4428);
}

TEST_F(TableLoaderTest, MissingFileNamesTheResource) {
    std::filesystem::remove(dir.path() / "JsonData/WaveTableData3.json");
    const std::string message = LoadAllError();
    EXPECT_NE(message.find("JsonData/WaveTableData3"), std::string::npos) << message;
    EXPECT_NE(message.find("not found"), std::string::npos) << message;
}

TEST_F(TableLoaderTest, MalformedJsonReportsLineAndColumn) {
    tf::WriteText(dir.path() / "JsonData/BaseTableData.json", "[\n  {\"BaseIndex\": 1,\n   \"BaseHp\": }\n]");
    try {
        TableDataManager tables;
        TableLoader::LoadAll(tables);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "JsonData/BaseTableData");
        const std::string message = e.what();
        EXPECT_NE(message.find("JsonData/BaseTableData"), std::string::npos) << message;
        EXPECT_NE(message.find("line 3, column 14"), std::string::npos) << message;
    }
}

TEST_F(TableLoaderTest, NumberTooLargeForADoubleIsMalformedJson) {
    // The JSON reader reports this one as out of range rather than as a parse error.
    tf::WriteText(dir.path() / "JsonData/BaseTableData.json", "[\n {\"BaseIndex\": 1e999}\n]");
    const std::string message = LoadAllError();
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(message.rfind("JsonData/BaseTableData: malformed JSON", 0), 0u) << message;
    EXPECT_NE(message.find("at line 2, column 16: number overflow parsing '1e999'"), std::string::npos)
        << message;
}

TEST_F(TableLoaderTest, BadRowNamesTheWaveFileItCameFrom) {
    // One row replaces the whole second wave file. 4225 is 4096 + 2 * 64 + 1, so it fits the file
    // of world 2, and each list has one item, which leaves the unknown name as what fails.
    tf::WriteText(dir.path() / "JsonData/WaveTableData1.json",
                  R"([{"WaveIndex": 4225, "MonName": "X", "MonLev": "1", "SpawnDelay": "1"}])");
    EXPECT_EQ(LoadAllError(),
              "JsonData/WaveTableData1: row 0 (WaveIndex 4225): key \"MonName\": item 0 of \"X\": expected "
              "an eUnitName "
              "name, got \"X\"");
}
