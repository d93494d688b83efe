/*
 * Checks the start values of the GameData singleton, that it is one shared record, and what its
 * two resets clear. ChangeEveryField moves the fields away from their start values and
 * ExpectStartValues checks those values, so the two work as a pair. The fixture resets the
 * singleton before and after each test because its state outlives a test.
 */
#include "data/GameData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The screen records are defined by higher layers; these tests only need distinct handles to them.
template <class T>
std::shared_ptr<T> OpaqueHandle() {
    // An int pointer can't be cast straight to T, so it goes through void, which also works while
    // T is incomplete. The control block still frees the int correctly. The result may be compared
    // and counted but must not be dereferenced.
    return std::static_pointer_cast<T>(std::shared_ptr<void>(std::make_shared<int>(0)));
}

class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override { GameData::ResetForTests(); }
    void TearDown() override { GameData::ResetForTests(); }
};

// Each value differs from the one ExpectStartValues expects; an equal value would let a forgotten
// reset pass. A new field belongs in both functions.
void ChangeEveryField(GameData& g) {
    g.UISaveQueue[eUI_InfoType::SHOPUI] = OpaqueHandle<UISaveForm>();
    g.PopupSaveQueue[PopUpUI::UNLOCKINFOPOP] = OpaqueHandle<PopupData>();
    g.bEU_Country = true;
    g.FirstRunApp = false;
    g.WorldUIData = OpaqueHandle<WorldUIData>();
    g.SelectedDungeonData.set_Dungeon(eDungeonType::HELL, 4428);
    g.n_battleSettingNum = 2;
    g.UnitUIName = eUnitName::DESTROYER;
    g.SkillUIName = eSkillName::LIGHTNING;
    g.CashShopType = 1;
    g.EtcInfoType = 1;
    g.DoubleSpeed = true;
    g.ContinueJewel = 400;
    g.ProductVersion = false;
    g.SaveCloudDate = "2024-02-29";
}

void ExpectStartValues(const GameData& g) {
    EXPECT_TRUE(g.UISaveQueue.empty());
    EXPECT_TRUE(g.PopupSaveQueue.empty());
    EXPECT_FALSE(g.bEU_Country);
    EXPECT_TRUE(g.FirstRunApp);
    EXPECT_EQ(g.WorldUIData, nullptr);
    EXPECT_EQ(g.SelectedDungeonData.dungeonType(), eDungeonType::NONE);
    EXPECT_FALSE(g.SelectedDungeonData.m_StageData.has_value());
    EXPECT_EQ(g.n_battleSettingNum, 0);
    EXPECT_EQ(g.UnitUIName, eUnitName::NONE);
    EXPECT_EQ(g.SkillUIName, eSkillName::NONE);
    EXPECT_EQ(g.CashShopType, 0);
    EXPECT_EQ(g.EtcInfoType, 0);
    EXPECT_FALSE(g.DoubleSpeed);
    EXPECT_EQ(g.ContinueJewel, 200);
    EXPECT_TRUE(g.ProductVersion);
    EXPECT_EQ(g.SaveCloudDate, "-");
}

}  // namespace

TEST_F(GameDataTest, StartsWithTheProgramStartValues) {
    ExpectStartValues(GameData::Instance());
}

TEST_F(GameDataTest, InstanceIsOneRecordForTheWholeRun) {
    GameData::Instance().ContinueJewel = 300;
    // Compares addresses, which proves one object, where equal contents could also come from a
    // copy.
    EXPECT_EQ(&GameData::Instance(), &GameData::Instance());
    EXPECT_EQ(GameData::Instance().ContinueJewel, 300);
}

TEST_F(GameDataTest, ResetGameDataForgetsOnlyMapPositionAndChosenStage) {
    GameData& g = GameData::Instance();
    ChangeEveryField(g);
    // Copied before the reset, so that the comparison below shows the same handles survived and
    // not merely the same number of entries.
    const auto screen = g.UISaveQueue.at(eUI_InfoType::SHOPUI);
    const auto popup = g.PopupSaveQueue.at(PopUpUI::UNLOCKINFOPOP);

    g.reset_GameData();

    EXPECT_EQ(g.WorldUIData, nullptr);
    EXPECT_EQ(g.SelectedDungeonData.dungeonType(), eDungeonType::NONE);
    EXPECT_EQ(g.SelectedDungeonData.stageIndex(), 0);

    // at() throws on a missing key, so the size is settled first and a lost entry is reported as a
    // plain failure.
    ASSERT_EQ(g.UISaveQueue.size(), 1u);
    EXPECT_EQ(g.UISaveQueue.at(eUI_InfoType::SHOPUI), screen);
    ASSERT_EQ(g.PopupSaveQueue.size(), 1u);
    EXPECT_EQ(g.PopupSaveQueue.at(PopUpUI::UNLOCKINFOPOP), popup);
    EXPECT_TRUE(g.bEU_Country);
    EXPECT_FALSE(g.FirstRunApp);
    EXPECT_EQ(g.n_battleSettingNum, 2);
    EXPECT_EQ(g.UnitUIName, eUnitName::DESTROYER);
    EXPECT_EQ(g.SkillUIName, eSkillName::LIGHTNING);
    EXPECT_EQ(g.CashShopType, 1);
    EXPECT_EQ(g.EtcInfoType, 1);
    EXPECT_TRUE(g.DoubleSpeed);
    EXPECT_EQ(g.ContinueJewel, 400);
    EXPECT_FALSE(g.ProductVersion);
    EXPECT_EQ(g.SaveCloudDate, "2024-02-29");
}

TEST_F(GameDataTest, ResetForTestsRestoresEveryField) {
    // A weak_ptr doesn't keep the handle alive, so it can show whether the reset released the last
    // owner.
    std::weak_ptr<PopupData> popup;
    {
        // The reference is confined to this block so that it isn't used after the reset below.
        GameData& g = GameData::Instance();
        ChangeEveryField(g);
        popup = g.PopupSaveQueue.at(PopUpUI::UNLOCKINFOPOP);
    }
    GameData::ResetForTests();
    ExpectStartValues(GameData::Instance());
    EXPECT_TRUE(popup.expired());
}

TEST_F(GameDataTest, PendingPopupsComeOutInPopupOrder) {
    GameData& g = GameData::Instance();
    // Inserted against the order of the enum, 13 before 7. Finding 7 first shows that the
    // container sorts by key and doesn't keep the order of insertion.
    g.PopupSaveQueue[PopUpUI::ENDLESSUNLOCKPOP] = OpaqueHandle<PopupData>();
    g.PopupSaveQueue[PopUpUI::UNLOCKINFOPOP] = OpaqueHandle<PopupData>();
    ASSERT_EQ(g.PopupSaveQueue.size(), 2u);
    EXPECT_EQ(g.PopupSaveQueue.begin()->first, PopUpUI::UNLOCKINFOPOP);
}
