#include "data/StageTableData.h"

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/DataError.h"
#include "data/TableRowReader.h"

namespace {

StageTableData Read(const tablefixture::Json& json) {
    TableRowReader row("JsonData/StageTableData", 0, json);
    return StageTableData::Read(row);
}

}  // namespace

TEST(StageTableDataTest, StoryRowCarriesItsStagePosition) {
    const StageTableData d = Read(tablefixture::StageRow(4428));
    ASSERT_TRUE(d.m_StageData.has_value());
    EXPECT_EQ(d.m_StageData->worldNum(), 5);
    EXPECT_EQ(d.m_StageData->stageNum(), 12);
    EXPECT_EQ(d.m_sStarRewardType, (std::vector<std::string>{"COIN", "COIN", "JEWEL"}));
    EXPECT_EQ(d.m_fStarRewardAmount, (std::vector<float>{10, 20, 5}));
    EXPECT_EQ(d.m_eBoss, std::vector<eUnitName>{eUnitName::UNDEADKING});
    EXPECT_EQ(d.m_sBGTheme, "Forest");
    EXPECT_FLOAT_EQ(d.m_fStageScale, 24.0f);
}

TEST(StageTableDataTest, EndlessRowKeepsOnlyItsIndex) {
    // Everything but the index may be missing or even wrong: it is not read.
    const StageTableData d =
        Read(tablefixture::Json{{"StageIndex", 4481}, {"Boss", 17}, {"StageScale", "wide"}});
    EXPECT_EQ(d.m_nStageIndex, 4481);
    EXPECT_TRUE(d.IsEndless());
    EXPECT_FALSE(d.m_StageData.has_value());
    EXPECT_TRUE(d.m_eBoss.empty());
    EXPECT_EQ(d.m_fStageScale, 0.0f);
    // 4480 is not above the bound, so it is read as a story row and needs every key.
    EXPECT_THROW(Read(tablefixture::Json{{"StageIndex", 4480}}), DataError);
}

TEST(StageTableDataTest, ListForms) {
    auto json = tablefixture::StageRow(4161);
    json["BossLv"] = 5;  // a lone number is a one-item list
    json["Boss"] = " UNDEADKING , MUMMY ";
    json["BossSpawnPerHp"] = "70, 30";
    json["MonIndex"] = "";
    json["StarRewardType"] = " COIN,JEWEL";  // string items are kept as written
    json["StarRewardAmount"] = 2.5;
    const StageTableData d = Read(json);
    EXPECT_EQ(d.m_nBossLv, std::vector<std::int32_t>{5});
    EXPECT_EQ(d.m_eBoss, (std::vector<eUnitName>{eUnitName::UNDEADKING, eUnitName::MUMMY}));
    EXPECT_EQ(d.m_nBossSpawnPerHp, (std::vector<std::int32_t>{70, 30}));
    EXPECT_TRUE(d.m_eMonName.empty());
    EXPECT_EQ(d.m_sStarRewardType, (std::vector<std::string>{" COIN", "JEWEL"}));
    EXPECT_EQ(d.m_fStarRewardAmount, std::vector<float>{2.5f});
}
