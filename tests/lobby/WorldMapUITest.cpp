/*
 * Drives the world map page through a running lobby and checks what the player would see. A test
 * writes clear records, pushes the map for a difficulty and world, taps buttons by their object
 * path, and reads back the active objects, texts and sounds. The map and the tests share
 * GameData's WorldUIData and SelectedDungeonData: the map changes them as it moves or selects, so
 * reading them shows where it ended up. Records have to be written before the map is opened, and a
 * map has to be closed before the next one is pushed.
 */
#include "lobby/WorldMapUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "engine/backend/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyBg.h"
#include "lobby/WorldMapData.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// Gives each world a block of 64 indices from 4096 on, so stages 1 to 12 of different worlds
// cannot collide. Stage(1, 1) is 4096 + 64 + 1 = 4161 and Stage(2, 3) is 4096 + 128 + 3 = 4227.
int Stage(int world, int stage) {
    return 4096 + world * 64 + stage;
}

// Lists the indices of stages 1 to `upTo` in order; the default of 12 covers a full world, which
// is what Clear needs to make the map move on.
std::vector<int> World(int world, int upTo = 12) {
    std::vector<int> stages;
    for (int s = 1; s <= upTo; ++s) stages.push_back(Stage(world, s));
    return stages;
}

class WorldMapUITest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The stage entry's template goes in before the lobby opens, because a tap on an open
        // stage pushes that page on top of the map.
        WriteTemplate(
            UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(eUI_InfoType::STAGEINFOENTER))]);
        OpenLobby();
    }
    // Pushes the map showing `world` of `type`.
    WorldMapUI& Open(eDungeonType type, int world) {
        // The request is stored before the page is pushed. A new object each time keeps the world
        // and difficulty an earlier map moved to from leaking into this one.
        GameData::Instance().WorldUIData = std::make_shared<WorldUIData>(type, world);
        UIBase* map = UIManager::Instance().addUIMenu(eUI_InfoType::NORMALWORLD);
        EXPECT_NE(map, nullptr);
        return *dynamic_cast<WorldMapUI*>(map);
    }
    // Closes the map; the next frame removes it.
    void Close() {
        ASSERT_TRUE(Tap("PageUI/NORMALWORLD/OnButtonClose"));
        Frames(1);
    }
    static std::string Button(int i) {
        // Object names carry two digits: button 5 is Stage05 and button 12 is Stage12. Without the
        // padding the paths of the first nine buttons would not match.
        return "PageUI/NORMALWORLD/Stages/Stage" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    }
    // Stars shown on stage button i, and whether it is locked.
    int Stars(int i) {
        int shown = 0;
        for (int k = 0; k < 3; ++k) shown += ActiveAt(Button(i) + "/Stars/Star" + std::to_string(k)) ? 1 : 0;
        return shown;
    }
    bool Locked(int i) { return ActiveAt(Button(i) + "/m_pLockObj"); }
    bool DifficultyLocked(const char* name) {
        return ActiveAt(std::string("PageUI/NORMALWORLD/DifficultyPanel/") + name + "/m_pLockObj");
    }
    // Reads the same object that Open stored, so a value different from the one passed to Open
    // means that the map itself moved.
    static int ShownWorld() { return GameData::Instance().WorldUIData->m_nWorldNum; }
    static eDungeonType ShownType() { return GameData::Instance().WorldUIData->m_eDungeonType; }
};

TEST_F(WorldMapUITest, StageNumbersCountOnAcrossTheWorlds) {
    struct Case {
        int world, button;
        const char* caption;
    };
    // Captions follow (world - 1) * 12 + button: world 2, button 3 gives 12 + 3 = 15, and world 5,
    // button 12 gives 48 + 12 = 60.
    for (const Case c :
         {Case{1, 1, "1"}, Case{1, 12, "12"}, Case{2, 1, "13"}, Case{2, 3, "15"}, Case{5, 12, "60"}}) {
        SCOPED_TRACE(c.caption);
        Open(eDungeonType::NORMAL, c.world);
        EXPECT_EQ(TextAt(Button(c.button) + "/m_Txt_StageNum"), c.caption);
        EXPECT_EQ(TextAt("PageUI/NORMALWORLD/TitleBg/m_Txt_Title"), "World " + std::to_string(c.world));
        Close();
    }
}

TEST_F(WorldMapUITest, StarsAndLocksFollowTheRecordOnEachDifficulty) {
    // With stages 1 and 2 cleared, stage 3 is open without stars and stages 4 to 12 stay locked.
    Clear(eDungeonType::NORMAL, {Stage(1, 1)}, 3);
    Clear(eDungeonType::NORMAL, {Stage(1, 2)}, 1);
    Open(eDungeonType::NORMAL, 1);
    EXPECT_EQ(Stars(1), 3);
    EXPECT_EQ(Stars(2), 1);
    EXPECT_EQ(Stars(3), 0);
    EXPECT_FALSE(Locked(1));
    EXPECT_FALSE(Locked(3));  // the next playable stage
    for (int i = 4; i <= 12; ++i) EXPECT_TRUE(Locked(i)) << i;
    EXPECT_FALSE(DifficultyLocked("NORMAL"));
    EXPECT_TRUE(DifficultyLocked("HARD"));
    EXPECT_TRUE(DifficultyLocked("HELL"));
    Close();

    // The last stage of the last world in NORMAL opens HARD; in HARD, HELL.
    Clear(eDungeonType::NORMAL, {DefineClass::MAX_STAGE_IDX}, 2);
    // The lock looks at the last stage's record alone: stages 3 to 12 of world 1 are still
    // uncleared here, yet HARD opens.
    Open(eDungeonType::NORMAL, 1);
    EXPECT_FALSE(DifficultyLocked("HARD"));
    EXPECT_TRUE(DifficultyLocked("HELL"));
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/DifficultyPanel/HARD"));
    EXPECT_EQ(ShownType(), eDungeonType::HARD);
    EXPECT_EQ(ShownWorld(), 1);  // switching difficulty keeps the world
    // HARD keeps its own record. Nothing is cleared there yet, so the NORMAL stars do not show and
    // stage 1 is the one open stage.
    EXPECT_EQ(Stars(1), 0);
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Locked(2));
    EXPECT_TRUE(ActiveAt("PageUI/NORMALWORLD/DifficultyPanel/HARD/m_pChkObj"));
    EXPECT_FALSE(ActiveAt("PageUI/NORMALWORLD/DifficultyPanel/NORMAL/m_pChkObj"));
    // A locked difficulty only refuses.
    TakeSounds();
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/DifficultyPanel/HELL"));
    EXPECT_EQ(ShownType(), eDungeonType::HARD);
    // The sounds were drained just before the tap, so the list must hold the refusal and nothing
    // left over from the switch to HARD.
    EXPECT_EQ(TakeSounds(), std::vector<eSound>{eSound::Common_button_cannot});
    Close();

    Clear(eDungeonType::HARD, {DefineClass::MAX_STAGE_IDX}, 1);
    Open(eDungeonType::HARD, 1);
    EXPECT_FALSE(DifficultyLocked("HELL"));
}

TEST_F(WorldMapUITest, AClearedWorldMovesTheMapOnOnceAndPagingBackStays) {
    Clear(eDungeonType::NORMAL, World(1));
    Open(eDungeonType::NORMAL, 1);
    // All twelve stages of world 1 are cleared, so a map asked for world 1 opens on world 2, where
    // stage 1 is the next to play.
    EXPECT_EQ(ShownWorld(), 2);
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(ActiveAt("PageUI/NORMALWORLD/TouchBtnLeft"));
    ASSERT_TRUE(Tap("PageUI/NORMALWORLD/TouchBtnLeft"));
    // Paging back must not trigger the move again, or a player could never look at a finished
    // world.
    EXPECT_EQ(ShownWorld(), 1);
    EXPECT_EQ(Stars(12), 3);
    EXPECT_FALSE(ActiveAt("PageUI/NORMALWORLD/TouchBtnLeft"));
    EXPECT_TRUE(ActiveAt("PageUI/NORMALWORLD/TouchBtnRight"));
}

TEST_F(WorldMapUITest, PastTheLastWorldTheMapMovesToTheNextDifficultyButNotPastHell) {
    for (int w = 1; w <= 5; ++w) Clear(eDungeonType::NORMAL, World(w));
    // Sixty cleared stages leave no further world in NORMAL, so the request for world 5 ends at
    // world 1 of HARD.
    Open(eDungeonType::NORMAL, 5);
    EXPECT_EQ(ShownType(), eDungeonType::HARD);
    EXPECT_EQ(ShownWorld(), 1);
    Close();

    for (int w = 1; w <= 5; ++w) Clear(eDungeonType::HELL, World(w));
    // A remembered stage can pull the map to its own world. Zero means none, so the result below
    // depends on the clear records alone.
    UserMain::Instance().setPreStageIndex(eDungeonType::HELL, 0);
    Open(eDungeonType::HELL, 5);
    EXPECT_EQ(ShownType(), eDungeonType::HELL);
    EXPECT_EQ(ShownWorld(), 5);
    EXPECT_FALSE(ActiveAt("PageUI/NORMALWORLD/TouchBtnRight"));
}

TEST_F(WorldMapUITest, OnlyAClearedStageIsRememberedAndTheMapReturnsToIt) {
    Clear(eDungeonType::NORMAL, World(1));
    Clear(eDungeonType::NORMAL, {Stage(2, 1), Stage(2, 2)});
    // World 1 is complete and world 2 is cleared up to stage 2, which makes Stage(2, 3) the next
    // playable one.
    WorldMapUI& map = Open(eDungeonType::NORMAL, 2);
    // The first build selects the next playable stage, which is not remembered.
    EXPECT_EQ(GameData::Instance().SelectedDungeonData.stageIndex(), Stage(2, 3));
    EXPECT_EQ(UserMain::Instance().getPreStageIndex(eDungeonType::NORMAL), 0);
    map.TouchBtnLeft();
    map.SelectStageEvent(Stage(1, 5));
    EXPECT_EQ(UserMain::Instance().getPreStageIndex(eDungeonType::NORMAL), Stage(1, 5));
    // The map goes back to world 2 before closing, so the return to world 1 below can come from
    // the remembered stage and not from the last page shown.
    map.TouchBtnRight();
    Close();
    Open(eDungeonType::NORMAL, 2);
    EXPECT_EQ(ShownWorld(), 1);
    EXPECT_EQ(GameData::Instance().SelectedDungeonData.stageIndex(), Stage(1, 5));
}

TEST_F(WorldMapUITest, ALockedStageOnlyRefusesAnOpenOneOpensTheStageEntry) {
    Clear(eDungeonType::NORMAL, {Stage(1, 1)});
    Open(eDungeonType::NORMAL, 1);
    UIManager& ui = UIManager::Instance();
    TakeSounds();
    ASSERT_TRUE(Tap(Button(5)));
    EXPECT_EQ(TakeSounds(), std::vector<eSound>{eSound::Common_button_cannot});
    EXPECT_EQ(ui.History().back(), eUI_InfoType::NORMALWORLD);
    // The refused tap leaves the selection on stage 2, which the map had chosen as the next
    // playable one.
    EXPECT_EQ(GameData::Instance().SelectedDungeonData.stageIndex(), Stage(1, 2));

    ASSERT_TRUE(Tap(Button(1)));
    EXPECT_EQ(TakeSounds(), std::vector<eSound>{eSound::Common_button});
    EXPECT_EQ(GameData::Instance().SelectedDungeonData.stageIndex(), Stage(1, 1));
    EXPECT_EQ(GameData::Instance().SelectedDungeonData.dungeonType(), eDungeonType::NORMAL);
    EXPECT_EQ(ui.History().back(), eUI_InfoType::STAGEINFOENTER);
    EXPECT_FALSE(ActiveAt("PageUI/NORMALWORLD"));
}

TEST_F(WorldMapUITest, StagesThatUnlockSomethingNotYetOwnedCarryTheMarker) {
    WorldMapUI& map = Open(eDungeonType::NORMAL, 1);
    int marked = 0;
    // Compares each marker with the stage's own unlock entry instead of a fixed list, so the test
    // still holds when the table data changes.
    for (const auto& ref : map.m_stageObjList) {
        StageObj* stage = ref.Get();
        ASSERT_NE(stage, nullptr);
        const bool shown = stage->m_Obj_UnlockItem.Get()->ActiveSelf();
        EXPECT_EQ(shown, stage->m_pUnlockTable != nullptr);
        if (shown) {
            ++marked;
            EXPECT_EQ(stage->m_tUnlockText.Get()->GetText(), "Unlocks");
            EXPECT_NE(stage->m_Img_UnlockIcon.Get()->GetSprite(), nullptr);
        }
    }
    // Without this the loop would also pass if no stage had an unlock entry at all.
    EXPECT_GT(marked, 0);
}

TEST_F(WorldMapUITest, TheMapCoversTheSceneryWhileItIsShown) {
    LobbyBg* bg = LobbyBars::Scenery();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->bgCamera.Get()->Enabled());
    Open(eDungeonType::NORMAL, 1);
    // Both scenery cameras go off while the map covers them, and Close must bring both back after
    // its frame has removed the page.
    EXPECT_FALSE(bg->bgCamera.Get()->Enabled());
    EXPECT_FALSE(bg->bgFarCamera.Get()->Enabled());
    EXPECT_FALSE(UIManager::Instance().IsBackUIShown());
    Close();
    EXPECT_TRUE(bg->bgCamera.Get()->Enabled());
    EXPECT_TRUE(bg->bgFarCamera.Get()->Enabled());
}

}  // namespace
}  // namespace lobbytest
