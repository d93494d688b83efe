/*
 * Opens the endless mode screen with different story progress and checks the difficulty it
 * selects, the locks, the best score and what Play hands on. Stars on the last story stage are
 * stored before Open, as the screen chooses its difficulty when it comes up. Play passes the
 * choice through GameData to the stage information screen.
 */
#include "lobby/EndlessModeUI.h"

#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "engine/ui/Text.h"
#include "lobby/WorldMapData.h"
#include "lobby/WorldMapUI.h"
#include "progress/UserMain.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class EndlessModeUITest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // Play leads to the stage information screen, so its template has to exist as well.
        WriteTemplate(
            UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(eUI_InfoType::STAGEINFOENTER))]);
        OpenLobby();
    }
    EndlessModeUI& Open() {
        UIBase* screen = UIManager::Instance().addUIMenu(eUI_InfoType::ENDLESSMODE);
        EXPECT_NE(screen, nullptr);
        return *dynamic_cast<EndlessModeUI*>(screen);
    }
};

TEST_F(EndlessModeUITest, OpensOnTheHighestDifficultyWhoseLastStoryStageHasStars) {
    struct Case {
        std::vector<eDungeonType> starred;
        eDungeonType chosen;
    };
    // Stars add up across the cases within this test, so each case adds one difficulty to the one
    // before.
    const Case cases[] = {
        {{eDungeonType::NORMAL}, eDungeonType::NORMAL},
        {{eDungeonType::NORMAL, eDungeonType::HARD}, eDungeonType::HARD},
        {{eDungeonType::NORMAL, eDungeonType::HARD, eDungeonType::HELL}, eDungeonType::HELL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starred.size());
        for (eDungeonType type : c.starred) Clear(type, {DefineClass::MAX_STAGE_IDX}, 1);
        EndlessModeUI& screen = Open();
        EXPECT_EQ(screen.m_dungeonType, c.chosen);
        for (std::size_t k = 0; k < 3; ++k) {
            DifficultyObj* button = screen.m_diffiObjList[k].Get();
            ASSERT_NE(button, nullptr);
            // The buttons stand in the order NORMAL, HARD, HELL. With two difficulties starred, k
            // = 0 and 1 are open and k = 2 is locked.
            EXPECT_EQ(button->Locked(), k >= c.starred.size()) << k;
            EXPECT_EQ(button->m_pChkObj.Get()->ActiveSelf(), button->m_eDungeonType == c.chosen) << k;
        }
        // Goes back and lets a frame pass, so that the next case opens the screen afresh with the
        // new stars.
        UIManager::Instance().TouchDeviceBackBtn();
        Frames(1);
    }
}

TEST_F(EndlessModeUITest, ShowsTheBestScoreOfTheChosenDifficultyAndPlaysIt) {
    Clear(eDungeonType::NORMAL, {DefineClass::MAX_STAGE_IDX}, 1);
    Clear(eDungeonType::HARD, {DefineClass::MAX_STAGE_IDX}, 1);
    // The two scores differ, so the label shows which difficulty it was read for.
    UserMain::Instance().set_BestScore(eDungeonType::NORMAL, 1234);
    UserMain::Instance().set_BestScore(eDungeonType::HARD, 56);
    EndlessModeUI& screen = Open();
    // HARD is the highest starred difficulty and is selected at first, hence 56 and not the larger
    // 1234.
    EXPECT_EQ(screen.m_tBestScore.Get()->GetText(), "56");
    EXPECT_EQ(screen.m_tTitle.Get()->GetText(), "Endless Mode");
    ASSERT_TRUE(Tap("PageUI/ENDLESSMODE/Board/Difficulty/NORMAL"));
    EXPECT_EQ(screen.m_dungeonType, eDungeonType::NORMAL);
    EXPECT_EQ(screen.m_tBestScore.Get()->GetText(), "1234");

    // Play must use the difficulty tapped last, NORMAL, and not the one chosen on opening.
    ASSERT_TRUE(Tap("PageUI/ENDLESSMODE/TouchBtnPlay"));
    const GameData& game = GameData::Instance();
    ASSERT_NE(game.WorldUIData, nullptr);
    EXPECT_EQ(game.WorldUIData->m_nWorldNum, DefineClass::ENDLESS_WORLD_NUM);
    EXPECT_EQ(game.WorldUIData->m_eDungeonType, eDungeonType::NORMAL);
    EXPECT_EQ(game.SelectedDungeonData.stageIndex(), DefineClass::ENDLESS_STAGE_IDX);
    EXPECT_EQ(game.SelectedDungeonData.dungeonType(), eDungeonType::NORMAL);
    EXPECT_EQ(UIManager::Instance().History().back(), eUI_InfoType::STAGEINFOENTER);
}

}  // namespace
}  // namespace lobbytest
